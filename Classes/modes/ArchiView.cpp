/*
 * Lists the player's quests with their state and two rewards each, and carries out the claim of a
 * finished one. setPlayer builds the popup once and openlistmap makes a row per quest, whose
 * button is wired to the delegate with the claim code. setUpdateArchi does the claim for a quest
 * id: it checks state and room, makes the items, marks the quest, asks for the items to be saved
 * and changes the row in place. The state is never stored but derived from the quest's isok and
 * isget, so rows and claims follow one rule.
 */
#include "modes/ArchiView.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "base/Log.h"
#include "shell/codes/ActionCode.h"
#include "shell/root/ActionDelegate.h"
#include "shell/model/PlayerClass.h"
#include "shell/codes/SaveRequest.h"
#include "widgets/WidgetLabel.h"
#include "widgets/WidgetStyle.h"

namespace {

constexpr eng::Color3B kGrey{120, 120, 120}, kGreen{0, 255, 0}, kRed{255, 0, 0};
// Shared by the reward tiles and the covers of a claimed row, so that the covers land exactly on
// the icons.
constexpr float kRewardX[2] = {420, 500};
constexpr float kTextLeft = 80, kTextRoom = 300;

// The store group an item type counts in (0: none).
int groupOf(int itemType) {
    // Types between and beyond the ranges, such as 10, 20 or 36, fall to 0 and are never added up
    // with another reward.
    if (itemType >= 1 && itemType <= 9) return 1;
    if (itemType >= 11 && itemType <= 19) return 2;
    if (itemType >= 21 && itemType <= 35) return 3;
    return 0;
}

}  // namespace

ArchiView::State ArchiView::stateOf(const ArchiObjectOpen& quest) {
    // isok is tested first, so a quest that isn't done counts as NotDone whatever isget says.
    if (!quest.isok) return State::NotDone;
    return quest.isget ? State::Claimed : State::Claimable;
}

eng::RefPtr<ArchiView> ArchiView::create() { return eng::makeRef<ArchiView>(); }

bool ArchiView::init() {
    if (!eng::Sprite::init()) return false;
    frame_.build(this, PanelKind::Large);
    return true;
}

const std::vector<eng::RefPtr<AppObject>>& ArchiView::rows() const {
    return ListApp::rowsOf(list_);
}

AppObject* ArchiView::rowOf(int questId) const {
    for (const auto& row : rows())
        if (row && row->id == questId) return row.get();
    return nullptr;
}

void ArchiView::setPlayer(PlayerClass* player) {
    // list_ doubles as the mark that the popup is built. The delegate has to be set before this
    // call, as the title, the list and the rows all take it from here.
    if (list_) {
        ENG_LOGW("quests: already built");
        return;
    }
    player_ = player;
    eng::Vec2 titleAt{100, 420};
    frame_.addTitle(textOf(delegate_, kTitleText), &titleAt, 100);
    eng::Vec2 closeAt{650, 391};
    eng::RefPtr<eng::MenuItem> close = frame_.makeCloseButton([this](eng::MenuItem* s) { menuCloseCallback(s); }, &closeAt);
    close_ = close.get();
    menu_ = frame_.addMenu({close}, kMenuTag, 50);

    // Four whole rows, ending below the close button: no claim button is cut by the edge.
    list_ = frame_.addList(delegate_, kListTag,
                           {.y = 65, .width = 660, .height = 300, .cellWidth = 660, .cellHeight = 75});
    openlistmap();
    frame_.open();
}

void ArchiView::openlistmap() {
    list_->clearRows();
    if (player_)
        for (const auto& quest : player_->quests)
            if (quest) addShopItem(*quest);
    list_->setPro(false);
}

void ArchiView::addShopItem(const ArchiObjectOpen& quest) {
    auto text = [this](int id) { return std::string(textOf(delegate_, id)); };
    const State state = stateOf(quest);
    eng::RefPtr<AppObject> row = AppObject::create();
    row->setPro("mvlistbig.png", 0, 0);
    // The id ties the row to its quest; rowOf finds it again by this after a claim.
    row->id = quest.id;
    // The star is clamped for the file name only, so a star of 9 still asks for donghanh6.png.
    row->addChild(WidgetStyle::getSprite(0, "donghanh" + std::to_string(std::clamp(quest.star, 0, 6)) + ".png", 35, 35),
                  15);
    eng::RefPtr<WidgetLabel> name = WidgetStyle::leftLabelWithin(quest.name, kTextLeft, 56, kTextRoom);
    name->setColor(WidgetStyle::starColor(quest.star));
    row->addChild(name, 100, kNameTag);
    const int stateText = state == State::NotDone ? kNotDoneText : state == State::Claimable ? kClaimableText : kClaimedText;
    eng::RefPtr<WidgetLabel> shown = WidgetStyle::leftLabelWithin(text(stateText), kTextLeft, 26, kTextRoom);
    shown->setColor(state == State::NotDone ? kGrey : state == State::Claimable ? kGreen : kRed);
    row->addChild(shown, 100, kStateTag);

    // The tiles sit in a menu of the row's own, apart from the claim button; setEnable finds it by
    // its tag.
    eng::RefPtr<eng::Menu> rewards = eng::Menu::create({addReward(*row, quest.it1, quest.itlv1, quest.itc1, kRewardX[0]),
                                                        addReward(*row, quest.it2, quest.itlv2, quest.itc2, kRewardX[1])});
    rewards->setPosition(0, 0);
    row->addChild(rewards, 15, kRewardMenuTag);

    const bool claimable = state == State::Claimable;
    row->buttonEnabled = claimable;
    row->setDelegate(delegate_, ActionCode::kQuestClaim);
    row->addButton("btsmall.png", "btsmall_dis.png", kClaimText, 600, 35, claimable);
    row->setButtonScale(0.8f);
    // A row already claimed at opening is built like the others and then converted, so it looks
    // the same as one claimed while the list is open.
    if (state == State::Claimed) showClaimed(*row);
    list_->rows.push_back(row);
}

// Builds a reward in two layers: the icon with its number goes straight onto the row at depth 5,
// and the returned frame goes into the reward menu at depth 15. The claimed cover at depth 10 thus
// hides the icon but not the frame, which can still be tapped.
eng::RefPtr<eng::MenuItem> ArchiView::addReward(AppObject& row, int item, int level, int count, float x) {
    const bool known = player_ && player_->itemCatalog.find(item);
    if (known) {
        eng::RefPtr<eng::Sprite> icon =
            WidgetStyle::getSprite(0, "itemicon" + std::to_string(item) + "_" + std::to_string(level) + ".png", x, 35);
        eng::RefPtr<WidgetLabel> number = WidgetLabel::create(std::to_string(count), "fnt_font_white_33.fnt");
        number->setScale(0.8f);
        // Taking off half the width keeps the right edge at 50 for any number of digits: a number
        // 20 wide is centred at 40.
        number->setPosition(50 - number->scaledWidth() / 2, 20);
        icon->addChild(number, 10);
        row.addChild(icon, 5);
    } else {
        row.addChild(WidgetStyle::getSprite(0, "mvitemlock.png", x, 35), 5);
    }
    const std::string frame = known ? "mvitem" + std::to_string(std::clamp(level, 0, 6)) + ".png" : "mvitem1.png";
    eng::RefPtr<eng::MenuItem> tile =
        eng::MenuItem::createWithFrames(frame, "", "", [this](eng::MenuItem* s) { menuItemCallback(s); });
    tile->setPosition(x, 35);
    // The tag carries the item id to menuItemCallback. An item unknown to the catalogue finds no
    // entry there, so tapping its lock does nothing.
    tile->setTag(item);
    return tile;
}

void ArchiView::showClaimed(AppObject& row) {
    row.buttonEnabled = false;
    row.setDisable("btsmall_dis.png");
    row.setPro("mvlistbig_dis.png", 0, 0);
    if (auto* state = dynamic_cast<WidgetLabel*>(row.getChildByTag(kStateTag))) {
        state->setString(textOf(delegate_, kClaimedText));
        state->setColor(kRed);
        // The new text has another width, so the label is placed again to start at the same left
        // edge.
        WidgetStyle::placeLeftEdge(*state, kTextLeft);
    }
    // Covers already present mean the row was converted before; a second pair would only pile up.
    if (row.getChildByTag(kCoverTag)) return;
    for (float x : kRewardX) row.addChild(WidgetStyle::getSprite(kCoverTag, "mvitemempty.png", x, 35), 10, kCoverTag);
}

bool ArchiView::setUpdateArchi(int questId) {
    ArchiObjectOpen* quest = player_ ? player_->quests.find(questId) : nullptr;
    if (!quest) {
        ENG_LOGW("quests: no quest %d to claim", questId);
        return false;
    }
    // This is what stops a second claim of the same quest, whatever state its button is in.
    if (stateOf(*quest) != State::Claimable) {
        ENG_LOGW("quests: quest %d is not claimable (done %d, claimed %d); nothing granted", questId, quest->isok,
                 quest->isget);
        return false;
    }
    if (!delegate_) return false;
    // From here on every return has to switch the popup on again, or its buttons stay dead.
    setEnable(false);

    struct Grant {
        ItemObjectOpen* entry;
        int level, count;
    };
    // Rewards missing from the catalogue or with no count are left out here and don't stop the
    // claim; the room test and the granting see only this list.
    std::vector<Grant> grants;
    for (auto [item, level, count] : {std::tuple{quest->it1, quest->itlv1, quest->itc1},
                                      std::tuple{quest->it2, quest->itlv2, quest->itc2}}) {
        ItemObjectOpen* entry = player_->itemCatalog.find(item);
        if (!entry) {
            ENG_LOGW("quests: reward item %d of quest %d is missing from the catalog; not granted", item, questId);
            continue;
        }
        if (count <= 0) continue;
        grants.push_back({entry, level, count});
    }
    // Rewards of one store group need their room together.
    bool full = false;
    // Each group is asked about once, at its first reward, with the sum of its counts. Types 3 and
    // 5 with counts 2 and 4 are both group 1: the first pass asks for 6 and the second is skipped.
    // Types 3 and 12 are asked about separately.
    for (size_t i = 0; i < grants.size(); ++i) {
        int needed = grants[i].count;
        const int group = groupOf(grants[i].entry->type);
        bool counted = false;
        for (size_t j = 0; j < i; ++j) counted |= group != 0 && groupOf(grants[j].entry->type) == group;
        if (counted) continue;
        for (size_t j = i + 1; j < grants.size(); ++j)
            if (group != 0 && groupOf(grants[j].entry->type) == group) needed += grants[j].count;
        full |= delegate_->checkCountItem(grants[i].entry->type, needed, kGroupRoom);
    }
    if (full) {
        delegate_->openMessage(delegate_->getText(kNoRoomText));
        setEnable(true);
        return false;
    }

    // Both or neither: a grant that fails takes back the one before it.
    std::set<const ItemObject*> before;
    // Remembers which records existed before the claim, since newItem may return one of these with
    // a raised count or a fresh one, and undoing differs for the two.
    for (const auto& item : player_->store) before.insert(item.get());
    std::vector<std::pair<ItemObject*, int>> granted;
    const int total = static_cast<int>(grants.size());
    for (int k = 0; k < total; ++k) {
        const Grant& g = grants[static_cast<size_t>(k)];
        ItemObject* record = delegate_->newItem(g.entry, g.level, g.count, k + 1, total);
        if (record) {
            granted.emplace_back(record, g.count);
            continue;
        }
        ENG_LOGE("quests: reward item %d of quest %d could not be made; the claim is undone", g.entry->id, questId);
        for (auto [made, count] : granted) {
            // An old record only loses what was added, so 5 raised by 3 to 8 goes back to 5; a
            // record made by this claim is erased from the store.
            if (before.count(made)) {
                made->count = std::max(0, made->count - count);
            } else {
                std::erase_if(player_->store, [m = made](const auto& item) { return item.get() == m; });
            }
        }
        setEnable(true);
        return false;
    }
    // Set only once every grant has succeeded, so a refused or undone claim leaves the quest
    // claimable.
    quest->isget = true;
    // The rewards are written before the city writes the quest as claimed,
    // so a claim cut short never leaves a claimed quest without its items.
    delegate_->actionDelegate(SaveRequest::kItems, 0);
    // A missing row doesn't matter here: the claim already stands in the model and only the
    // display is skipped.
    if (AppObject* row = rowOf(questId)) showClaimed(*row);
    setEnable(true);
    return true;
}

// Covers three separate places: the close button's menu, the list, and the reward menu inside each
// row.
void ArchiView::setEnable(bool on) {
    if (menu_) menu_->setEnabled(on);
    if (list_) list_->setEnable(on);
    for (const auto& row : rows())
        if (auto* rewards = dynamic_cast<eng::Menu*>(row->getChildByTag(kRewardMenuTag))) rewards->setEnabled(on);
}

void ArchiView::menuItemCallback(eng::MenuItem* sender) {
    if (!sender || !player_ || !delegate_) return;
    if (const ItemObjectOpen* entry = player_->itemCatalog.find(sender->tag())) delegate_->openMessage(entry->des.c_str());
}

void ArchiView::menuCloseCallback(eng::MenuItem*) {
    frame_.close(CloseReport::toScene(delegate_, kTag), [this] { setEnable(false); });
}
