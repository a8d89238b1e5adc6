/*
 * Shows the player and the rivals as a list ranked by level, power or cups, one tab for each.
 * setPlayer builds the tabs and the list, loadData brings the player's own entry up to date, and
 * selectTab then sorts and fills the rows through openlistmap. The view keeps no copy of the
 * ranking: it adds to and reorders the vector in the player's model. The delegate must be set
 * before setPlayer, which reads its texts at once.
 */
#include "modes/RankView.h"

#include <algorithm>
#include <memory>

#include "base/Log.h"
#include "shell/root/ActionDelegate.h"
#include "shell/model/PlayerClass.h"
#include "shell/model/RankObject.h"
#include "widgets/WidgetLabel.h"
#include "widgets/WidgetStyle.h"

namespace {

constexpr eng::Color3B kPlayerColour{255, 0, 255}, kRivalColour{255, 150, 0};
// Indexed by tab - 1, like kTabX and kTabTexts; the three tables must keep the same order.
constexpr eng::Color3B kTabColours[3] = {{0, 139, 178}, {0, 255, 0}, {255, 180, 0}};
// Evenly spread, the cups tab ending clear of the close button.
constexpr float kTabX[3] = {317, 442, 567};
constexpr int kTabTexts[3] = {RankView::kLevelText, RankView::kPowerText, RankView::kCupsText};
// A row's texts end before its first hero picture.
constexpr float kTextLeft = 80, kTextRoom = 245;

}  // namespace

eng::RefPtr<RankView> RankView::create() { return eng::makeRef<RankView>(); }

bool RankView::init() {
    if (!eng::Sprite::init()) return false;
    frame_.build(this, PanelKind::Large);
    return true;
}

const std::vector<eng::RefPtr<AppObject>>& RankView::rows() const {
    return ListApp::rowsOf(list_);
}

// Serves both the sort and the number shown in the row, so the two cannot differ. An unknown tab
// falls back to the level.
int RankView::keyOf(const RankObject& entry, int tab) {
    switch (tab) {
        case kByPower: return entry.lc;
        case kByCups: return entry.cup;
        default: return entry.lv;
    }
}

// The entry with id 0 is the player's. It is reused when found and added when not, so repeated
// calls do not pile up entries. Its values are copied, so they are as old as the last call.
RankObject& RankView::playerEntry(PlayerClass& player) {
    RankObject* own = nullptr;
    for (const auto& entry : player.ranking)
        if (entry && entry->id == 0) {
            own = entry.get();
            break;
        }
    if (!own) {
        player.ranking.push_back(std::make_shared<RankObject>());
        // Points at the object owned by the shared pointer, not at the vector's slot, so it stays
        // valid if the vector grows.
        own = player.ranking.back().get();
    }
    own->id = 0;
    if (const CharObject* c = player.character.get()) {
        own->name = c->name;
        own->lc = c->lc;
        own->lv = c->lv;
        own->cup = c->thecup;
    }
    int* slots[5] = {&own->hero1, &own->hero2, &own->hero3, &own->hero4, &own->hero5};
    size_t next = 0;
    for (const auto& hero : player.heroes) {
        if (next == 5) break;
        // Takes the first five heroes whose status is above 0, in the order the player holds them.
        // Others are skipped without leaving a gap.
        if (hero && hero->status > 0) *slots[next++] = hero->id;
    }
    // Clears slots left from an earlier call: with three such heroes, hero4 and hero5 become 0.
    for (; next < 5; ++next) *slots[next] = 0;
    return *own;
}

void RankView::setPlayer(PlayerClass* player) {
    // The list serves as the mark that the view is built; a second call would add another set of
    // tabs.
    if (list_) {
        ENG_LOGW("ranking: already built");
        return;
    }
    player_ = player;
    auto text = [this](int id) { return std::string(textOf(delegate_, id)); };
    eng::Vec2 titleAt{100, 420};
    frame_.addTitle(text(kTitleText), &titleAt, 100);

    std::vector<eng::RefPtr<eng::MenuItem>> items;
    for (int t = 1; t <= 3; ++t) {
        // The tab shown is the disabled one: it shows the bright frame and takes no tap.
        eng::RefPtr<eng::MenuItem> tab = WidgetStyle::textButton("btsmall_dis.png", "btsmall.png", text(kTabTexts[t - 1]),
                                                                 kTabX[t - 1], 383,
                                                                 [this, t](eng::MenuItem*) { selectTab(t); });
        tabs_[t - 1] = tab.get();
        items.push_back(tab);
    }
    eng::Vec2 closeAt{650, 391};
    eng::RefPtr<eng::MenuItem> close = frame_.makeCloseButton([this](eng::MenuItem* s) { menuCloseCallback(s); }, &closeAt);
    close_ = close.get();
    items.push_back(close);
    menu_ = frame_.addMenu(items, kMenuTag, 50);

    // Must exist before loadData, because openlistmap uses list_ without a null test.
    list_ = frame_.addList(delegate_, kListTag, {.width = 660, .height = 335, .cellWidth = 660, .cellHeight = 75});
    loadData();
    frame_.open();
}

void RankView::loadData() {
    if (player_) playerEntry(*player_);
    selectTab(kByLevel);
}

void RankView::selectTab(int tab) {
    // Tabs count from 1 while the arrays count from 0, so this check also guards the tab - 1
    // lookups in addShopItem.
    if (tab < 1 || tab > 3) return;
    tab_ = tab;
    for (int t = 1; t <= 3; ++t)
        if (tabs_[t - 1]) tabs_[t - 1]->setEnabled(t != tab);
    openlistmap(tab);
}

void RankView::openlistmap(int tab) {
    // Comes before the player test, so a view without a player shows an empty list and not old
    // rows.
    list_->clearRows();
    if (!player_) return;
    auto& ranking = player_->ranking;
    // Highest first; equal keys keep the order they had.
    std::stable_sort(ranking.begin(), ranking.end(), [tab](const auto& a, const auto& b) {
        // Puts null entries last and treats two nulls as equal, which keeps the ordering valid for
        // the sort.
        if (!a || !b) return static_cast<bool>(a) && !b;
        return keyOf(*a, tab) > keyOf(*b, tab);
    });
    // Counts the rows shown, so nulls use up no place. Equal keys still get different places: two
    // entries with 30 cups can be 1 and 2, in the order the previous tab left them.
    int position = 0;
    for (const auto& entry : ranking)
        if (entry) addShopItem(++position, tab, keyOf(*entry, tab), *entry);
    list_->setPro(false);
}

void RankView::addShopItem(int position, int tab, int value, const RankObject& entry) {
    eng::RefPtr<AppObject> row = AppObject::create();
    row->setPro("mvlistbig.png", 0, 0);
    row->id = entry.id;
    row->value = position;
    // The first three places have pictures, mvstep1.png to mvstep3.png; from the fourth on the
    // number is written as text.
    if (position <= 3) {
        row->addChild(WidgetStyle::getSprite(kPositionTag, "mvstep" + std::to_string(position) + ".png", 35, 35), 15,
                      kPositionTag);
    } else {
        eng::RefPtr<WidgetLabel> mark = WidgetLabel::create(std::to_string(position), "fnt_font_white_33.fnt");
        mark->setPosition(35, 35);
        row->addChild(mark, 100, kPositionTag);
    }
    eng::RefPtr<WidgetLabel> name = WidgetStyle::leftLabelWithin(entry.name, kTextLeft, 56, kTextRoom);
    name->setColor(entry.id == 0 ? kPlayerColour : kRivalColour);
    row->addChild(name, 100, kNameTag);
    const char* heading = textOf(delegate_, kTabTexts[tab - 1]);
    eng::RefPtr<WidgetLabel> shown = WidgetStyle::leftLabelWithin(WidgetStyle::line("%s %d", heading, value), kTextLeft, 26, kTextRoom);
    shown->setColor(kTabColours[tab - 1]);
    row->addChild(shown, 100, kValueTag);
    const int heroes[5] = {entry.hero1, entry.hero2, entry.hero3, entry.hero4, entry.hero5};
    // Five pictures, 50 apart from x 350 to 550. Empty slots are drawn too, so the columns line up
    // between rows.
    for (int i = 0; i < 5; ++i) addHeroItem(*row, heroes[i], 350.0f + 50.0f * i, 35);
    list_->rows.push_back(row);
}

void RankView::addHeroItem(AppObject& row, int heroId, float x, float y) {
    // An id of 0, a missing player and an id not in the catalogue all give null, and the place
    // then shows the lock picture in the mvitem1.png frame.
    const HeroObjectOpen* entry = heroId > 0 && player_ ? player_->heroCatalog.find(heroId) : nullptr;
    const std::string icon = entry ? "heroicon" + std::to_string(heroId) + ".png" : std::string("mvitemlock.png");
    // The frame number comes from the stars, held within 0 to 7 so that the name stays in that
    // range: 9 stars use mvitem7.png.
    const std::string frame = entry ? "mvitem" + std::to_string(std::clamp(entry->star, 0, 7)) + ".png" : "mvitem1.png";
    eng::RefPtr<eng::Sprite> picture = WidgetStyle::getSprite(kHeroTag, icon, x, y);
    picture->setScale(0.7f);
    row.addChild(picture, 5, kHeroTag);
    eng::RefPtr<eng::Sprite> border = WidgetStyle::getSprite(kHeroTag, frame, x, y);
    border->setScale(0.7f);
    row.addChild(border, 10, kHeroTag);
}

// Switches the list along with the menu. Both are null before setPlayer, and the call then does
// nothing.
void RankView::setEnable(bool on) {
    if (menu_) menu_->setEnabled(on);
    if (list_) list_->setEnable(on);
}

void RankView::menuCloseCallback(eng::MenuItem*) {
    frame_.close(CloseReport::toScene(delegate_, kTag), [this] { setEnable(false); });
}
