/*
 * Runs the panel where a character's manuals are trained with gold and points from a pool.
 * setPlayer builds it once, credits the pool for the time that has passed and starts a one-second
 * timer; later changes to the pool go through updateBkExp, which limits them and redraws the gauge
 * and its label. Choosing a manual runs updateView, which lists the bonuses, shows the conditions
 * and costs and decides whether the train button is enabled; training relies on that decision.
 * Feeding opens an item chooser that answers through OkNap or CancelNap, and the panel's controls
 * stay off until one of them is called.
 */
#include "heroes/BikipView.h"

#include "base/Log.h"
#include "heroes/HeroTabStyle.h"
#include "shell/codes/ActionCode.h"
#include "shell/root/ActionDelegate.h"
#include "shell/root/GameServices.h"
#include "shell/model/PlayerClass.h"
#include "shell/model/Saturating.h"
#include "shell/codes/SaveRequest.h"
#include "shell/save/SaveStep.h"
#include "widgets/AppObject.h"
#include "widgets/Countdown.h"
#include "widgets/ItemLists.h"
#include "widgets/ItemViewSelect.h"
#include "widgets/WidgetStyle.h"

namespace {

using S = HeroTabStyle;
constexpr const char* kWhiteFont = "fnt_font_white_33.fnt";
constexpr eng::Color3B kBlue{0, 180, 255};
constexpr float kLabelScale = 0.8f;
constexpr float kCountdownRoom = 214;  // from x 20 to short of the feed button
constexpr float kRowY = 20;
constexpr float kConditionX = 30;
constexpr float kTrainCaptionScale = 0.75f;

}  // namespace

eng::RefPtr<BikipView> BikipView::create() { return eng::makeRef<BikipView>(); }

bool BikipView::init() { return eng::Sprite::init(); }

// The timer's callback captures `this`, so it must not outlive the view.
BikipView::~BikipView() { unscheduleAll(); }

const char* BikipView::text(int id) const { return textOf(delegate_, id); }

CharObject* BikipView::character() const { return player_ ? player_->character.get() : nullptr; }

// The other methods compare against now_ and do not read the clock themselves, so call this before
// working with the deadline. Without services the time is 0, and any deadline above 0 still lies
// ahead.
void BikipView::readTime() { now_ = services_ ? services_->clock.now() : 0; }

// Keeps the label's y, so set that first. With the anchor on the left edge, a later and longer
// text grows to the right.
void BikipView::placeLeft(WidgetLabel* label, float x) {
    label->setAnchorPoint({0, 0.5f});
    label->setPosition(x, label->position().y);
}

std::string BikipView::countdown(int64_t s) const {
    return WidgetStyle::line("%s: %s", text(kNextText), Countdown::minutes(s).c_str());
}

void BikipView::setPlayer(PlayerClass* player) {
    // A set menu_ marks the panel as built; a second build would add every child again and append
    // to manuals_.
    if (menu_) {
        ENG_LOGW("manuals: already built");
        return;
    }
    player_ = player;
    CharObject* c = character();
    eng::Sprite* p = frame_.build(this, PanelKind::Large);
    // The backdrop fills the panel's left part, inside its border and clear of the bonus list.
    eng::RefPtr<eng::Sprite> backdrop = WidgetStyle::getSprite(0, "formviewct.png", 202, 234);
    backdrop->setScale(0.87f, 1.0f);
    p->addChild(backdrop, 0, 0);
    frame_.addTitle(text(kTitleText));

    eng::RefPtr<eng::MenuItem> feed = WidgetStyle::textButton("btsmall.png", "", text(kFeedText), 290, 260,
                                                              [this](eng::MenuItem* s) { menuRefreshCallback(s); });
    feed->setScale(0.8f);
    // The train caption is a shade smaller than the others: "Cường hóa" is wide.
    eng::RefPtr<eng::MenuItem> train =
        WidgetStyle::textButton("btsmall.png", "btsmall_dis.png", text(kTrainText), 200, 40,
                                [this](eng::MenuItem* s) { menuAttackCallback(s); }, kTrainCaptionScale);
    eng::RefPtr<eng::MenuItem> close = frame_.makeCloseButton([this](eng::MenuItem* s) { menuCloseCallback(s); });
    // These are borrowed pointers; the menu created below keeps the buttons alive.
    feed_ = feed.get();
    train_ = train.get();
    close_ = close.get();
    eng::RefPtr<eng::Menu> menu = eng::Menu::create({feed, train, close});
    menu->setPosition(0, 0);
    p->addChild(menu, 5, kMenuTag);
    menu_ = menu.get();

    // A deadline of 0 means that the pool was not used before. The starting points must be in
    // place before iniView, which draws the gauge and the label from bkexp. The result is kept in
    // `first` because the deadline itself is set only further down.
    const bool first = c && c->timebikip == 0;
    if (first) c->bkexp = ManualRule::kFirstPool;
    iniView();
    // The caption may run long in either language: it wraps inside the left half.
    eng::RefPtr<WidgetLabel> caption = WidgetLabel::create(text(kCaptionText), WidgetLabel::kButtonFont, 360 / kLabelScale);
    caption->setScale(kLabelScale);
    caption->setColor(kBlue);
    // Only the y counts here; placeLeft replaces the x with 20.
    caption->setPosition(0, 190);
    p->addChild(caption, 0);
    placeLeft(caption.get(), 20);

    readTime();
    eng::RefPtr<WidgetLabel> left = WidgetLabel::create("");
    left->setScale(kLabelScale);
    left->setColor(kBlue);
    left->setPosition(20, 230);
    p->addChild(left, 0, kCountdownTag);
    countdownLabel_ = left.get();
    if (c) {
        if (first) {
            c->timebikip = static_cast<uint32_t>(now_ + ManualRule::kCreditPeriod);
        } else if (static_cast<int64_t>(c->timebikip) <= now_) {
            // Whole periods only: the rest of the time since is dropped.
            updateBkExp(ManualRule::credit(c->timebikip, now_));
            // The new deadline counts from now and not from the old one. It may be replaced only
            // after the credit has been worked out, because ManualRule::credit needs the old
            // deadline.
            c->timebikip = static_cast<uint32_t>(now_ + ManualRule::kCreditPeriod);
        }
        showCountdown();
    }

    schedule("updateSecond", 1.0, [this](float dt) { updateSecond(dt); });
    // Selects the first manual, so the list, the costs and the train button are filled before the
    // panel opens. It needs the labels and buttons that iniView made.
    menuHeroCallback(manuals_.front().get());
    frame_.open();
}

void BikipView::showCountdown() {
    CharObject* c = character();
    if (!c || !countdownLabel_) return;
    // The unsigned deadline is widened before the subtraction, so a time already past gives a
    // negative number instead of wrapping round to a huge one.
    countdownLabel_->setString(countdown(static_cast<int64_t>(c->timebikip) - now_));
    // A long wording is made smaller rather than run under the feed button (its left edge at 242).
    WidgetStyle::fitWidth(countdownLabel_, kCountdownRoom, kLabelScale);
    placeLeft(countdownLabel_, 20);
}

void BikipView::iniView() {
    eng::Sprite* p = panel();
    CharObject* c = character();
    p->addChild(WidgetStyle::getSprite(0, "mvplayeat.png", 40, 260), 0, 0);
    // A stored pool may lie outside 0 to kPoolCap. It is corrected in the record itself, before
    // the gauge and the label read it.
    if (c && c->bkexp > ManualRule::kPoolCap) c->bkexp = ManualRule::kPoolCap;
    if (c && c->bkexp < 0) c->bkexp = 0;

    eng::RefPtr<RuneClass> gauge = RuneClass::create();
    gauge->setPro(1, "mvexpct.png", "mvexp.png", "mvexp_dis.png", 150, 14, 140, 260, 1);
    gauge->setMax(ManualRule::kPoolCap);
    gauge->setValue(c ? c->bkexp : 0);
    p->addChild(gauge, 7, kGaugeTag);
    gauge_ = gauge.get();
    eng::RefPtr<WidgetLabel> pool =
        WidgetLabel::create(WidgetStyle::line("%d/%d", c ? c->bkexp : 0, ManualRule::kPoolCap), kWhiteFont);
    pool->setScale(0.4f);
    pool->setPosition(140, 260);
    p->addChild(pool, 600, kPoolLabelTag);
    poolLabel_ = pool.get();

    eng::RefPtr<ListApp> list =
        S::list(delegate_, {.x = 395, .y = 40, .width = 280, .height = 330, .cellWidth = 280, .cellHeight = 30});
    p->addChild(list, 10, kListTag);
    list_ = list.get();

    // Makes an empty line whose x is provisional: updateView writes the text and moves the line to
    // kConditionX. The y values 155, 125 and 95 put the condition above the gold cost and the pool
    // cost.
    auto costLine = [&](float y, int tag) {
        eng::RefPtr<WidgetLabel> l = WidgetLabel::create("");
        l->setScale(kLabelScale);
        l->setPosition(400, y);
        p->addChild(l, 100, tag);
        return l.get();
    };
    condition_ = costLine(155, kConditionTag);
    goldCost_ = costLine(125, kGoldCostTag);
    poolCost_ = costLine(95, kPoolCostTag);
    eng::RefPtr<eng::Sprite> goldIcon = WidgetStyle::getSprite(kGoldIconTag, "mvgold.png", 50, 120);
    goldIcon->setScale(0.6f);
    p->addChild(goldIcon, 0, kGoldIconTag);
    goldIcon_ = goldIcon.get();
    eng::RefPtr<eng::Sprite> poolIcon = WidgetStyle::getSprite(kPoolIconTag, "mvplayeat.png", 50, 90);
    poolIcon->setScale(0.6f);
    p->addChild(poolIcon, 0, kPoolIconTag);
    poolIcon_ = poolIcon.get();

    for (int i = 0; i < ManualRule::kManuals; ++i) addManualButton(i);
    // A copy with the base item type, which the menu takes; manuals_ keeps the ControlObject
    // pointers that the other methods need for kind, id and value.
    std::vector<eng::RefPtr<eng::MenuItem>> items(manuals_.begin(), manuals_.end());
    eng::RefPtr<eng::Menu> menu = eng::Menu::create(items);
    menu->setPosition(0, 0);
    p->addChild(menu, 100, kManualMenuTag);
    manualMenu_ = menu.get();
}

// `kind` holds the index from 0, used for manuals_, and `id` the number from 1, used for
// ManualRule and the picture names. Index 2 is therefore manual 3, with its button at x = 65 + 190
// = 255.
void BikipView::addManualButton(int i) {
    CharObject* c = character();
    const int n = i + 1;
    eng::RefPtr<ControlObject> b = ControlObject::create();
    b->setPro(i, "skillbkiconct_dis.png", "skillbkiconct_dis.png", this,
              [this](eng::MenuItem* s) { menuHeroCallback(s); }, 65.0f + 95.0f * static_cast<float>(i), 340);
    b->setContentSize({90, 90});
    b->setAnchorPoint({0.5f, 0.5f});
    // The chosen manual is the disabled button, so this picture is the one that shows the choice.
    b->setDisabledImage(eng::Sprite::create("skillbkiconct.png"));
    b->kind = i;
    b->id = n;
    // A copy of the level in the character's record. updateView reads this copy, so whoever
    // changes the record must change it too, as menuAttackCallback does.
    b->value = c ? ManualRule::levelOf(*c, n) : 0;
    b->setEnabled(false);
    eng::RefPtr<eng::Sprite> icon =
        WidgetStyle::getSprite(10, WidgetStyle::line("skillbkicon%d_%d.png", c ? c->id : 1, n), 45, 45);
    b->addChild(icon, -5, 10);
    b->icon = icon.get();
    eng::RefPtr<WidgetLabel> level = WidgetLabel::create(std::to_string(b->value), kWhiteFont);
    level->setScale(0.7f);
    // Anchored at its right edge, so a level of two digits grows to the left, into the button.
    level->setAnchorPoint({1, 0.5f});
    level->setPosition(75, 20);
    b->addChild(level, 100, 1);
    b->label = level.get();
    manuals_.push_back(b);
}

void BikipView::updateSecond(float) {
    readTime();
    CharObject* c = character();
    if (!c || !countdownLabel_) return;
    if (static_cast<int64_t>(c->timebikip) > now_) {
        showCountdown();
        return;
    }
    // The label stays empty until a later tick finds the new deadline ahead and showCountdown
    // writes the time again.
    countdownLabel_->setString("");
    c->timebikip = static_cast<uint32_t>(now_ + ManualRule::kCreditPeriod);
    // One credit per tick, however long ago the time passed (the timer sleeps in the background).
    updateBkExp(ManualRule::kCreditPoints);
}

// Switches whole menus and not single items, because the one disabled manual marks the choice and
// the state of train_ carries the result of updateView. The null checks allow a call before the
// panel is built.
void BikipView::setEnable(bool on) {
    if (menu_) menu_->setEnabled(on);
    if (manualMenu_) manualMenu_->setEnabled(on);
    if (list_) list_->setEnable(on);
}

// The choice is not stored anywhere else: it is the button that menuHeroCallback left disabled.
// The result is an index into manuals_, or -1 when every button is enabled.
int BikipView::selected() const {
    for (const auto& b : manuals_)
        if (!b->isEnabled()) return b->kind;
    return -1;
}

void BikipView::menuHeroCallback(eng::MenuItem* sender) {
    auto* tapped = dynamic_cast<ControlObject*>(sender);
    if (!tapped) return;
    // All buttons are enabled first, so exactly one is disabled afterwards, even when the tapped
    // one was already chosen.
    for (const auto& b : manuals_) b->setEnabled(true);
    tapped->setEnabled(false);
    updateView(tapped->kind);
}

int BikipView::ownType() const {
    CharObject* c = character();
    // The character's id also serves as a hero catalog id here; the type of that entry selects the
    // bonus amounts.
    const HeroObjectOpen* own = c && player_ ? player_->heroCatalog.find(c->id) : nullptr;
    if (!own) {
        ENG_LOGW("manuals: character %d has no catalog hero of its id; no bonus is shown", c ? c->id : 0);
        return 0;
    }
    return own->type;
}

int BikipView::houseLevel() const {
    const HouseObjectOpen* house = player_ ? player_->houses.find(ManualRule::kLimitHouse) : nullptr;
    if (!house) {
        // Without the house no level is below it: nothing can be trained.
        ENG_LOGW("manuals: the character has no house %d; training stays off", ManualRule::kLimitHouse);
        return 0;
    }
    return house->lv;
}

void BikipView::updateView(int index) {
    CharObject* c = character();
    if (!c || index < 0 || index >= static_cast<int>(manuals_.size())) return;
    const ControlObject& b = *manuals_[static_cast<size_t>(index)];
    const int n = b.id, level = b.value;
    updateBkUpc(level, ManualRule::perLevel(ownType(), n));

    // Each check can only turn this to false. The checks go on after a failure, so both cost lines
    // still get their text and colour.
    bool can = true;
    const eng::Color3B red = S::kRed, green = S::kGreen;
    // The first obstacle found is the one shown: top level, then house, then the manual before.
    // The house must stand above the manual's level, so a house of level 5 allows training from 4
    // to 5 but not from 5 to 6.
    if (level >= ManualRule::kTopLevel) {
        condition_->setString(text(kTopText));
        condition_->setColor(red);
        can = false;
    } else if (houseLevel() <= level) {
        condition_->setString(text(kHouseText));
        condition_->setColor(red);
        can = false;
    } else if (index == 0) {
        condition_->setString("");
    } else {
        // Each manual but the first must stay behind its predecessor: to raise manual 3 (index 2)
        // from level 4 to 5, manual 2 must already be at level 5.
        const int before = manuals_[static_cast<size_t>(index - 1)]->value;
        condition_->setString(
            WidgetStyle::line("%s %d %s %d", text(kNeedsText), n - 1, text(kAtLevelText), level + 1));
        const bool ok = before >= level + 1;
        condition_->setColor(ok ? green : red);
        can = can && ok;
    }
    placeLeft(condition_, kConditionX);

    const int pool = ManualRule::poolCost(n, level);
    poolCost_->setString(WidgetStyle::line("%s: %d", text(kCostText), pool));
    poolCost_->setColor(c->bkexp >= pool ? green : red);
    can = can && c->bkexp >= pool;
    placeLeft(poolCost_, kConditionX);
    poolIcon_->setPosition(50 + poolCost_->scaledWidth(), poolIcon_->position().y);

    const int gold = ManualRule::goldCost(n, level);
    goldCost_->setString(WidgetStyle::line("%s: %d", text(kCostText), gold));
    goldCost_->setColor(c->gold >= gold ? green : red);
    can = can && c->gold >= gold;
    placeLeft(goldCost_, kConditionX);
    goldIcon_->setPosition(50 + goldCost_->scaledWidth(), goldIcon_->position().y);

    // menuAttackCallback does not compare costs or levels again, so this flag must be brought up
    // to date whenever the chosen manual or its level changes.
    train_->setEnabled(can);
}

void BikipView::addRow(int id, const std::string& name, const std::string& value, bool heading) {
    eng::RefPtr<AppObject> row = AppObject::create();
    row->setPro("mvlistinfo.png", 0, 0);
    row->id = id;
    S::left(row.get(), name, 20, kRowY, heading ? S::kHeading : S::kWhite, 10);
    // Headings and the level row pass an empty value and get no text on the right.
    if (!value.empty()) S::right(row.get(), value, 265, kRowY, S::kWhite, 10);
    list_->rows.push_back(row);
}

void BikipView::addLine() {
    eng::RefPtr<AppObject> row = AppObject::create();
    row->setPro("mvlistinfo.png", 0, 0);
    eng::RefPtr<eng::Sprite> line = WidgetStyle::getSprite(5, "mvline.png", 140, 15);
    row->addChild(line, 100, 5);
    row->extra = line.get();
    list_->rows.push_back(row);
}

// Rebuilds the whole list: the gain per level first, then the total at the present level. With an
// amount of 20 at level 3 the stat shows +20 in the upper part and +60 in the lower.
void BikipView::updateBkUpc(int level, const ManualRule::Amounts& a) {
    list_->clearRows();
    addRow(0, WidgetStyle::line("%s %d", text(kLevelText), level), "", false);
    addLine();
    addRow(0, S::text(delegate_, kPerLevelText), "", true);
    // The five stat names have consecutive text ids, so the name for amount k is text
    // kFirstStatText + k.
    for (int k = 0; k < 5; ++k)
        addRow(k, S::text(delegate_, kFirstStatText + k), WidgetStyle::line("+%d", a[static_cast<size_t>(k)]), false);
    addLine();
    addRow(0, S::text(delegate_, kCurrentText), "", true);
    for (int k = 0; k < 5; ++k)
        addRow(k, S::text(delegate_, kFirstStatText + k),
               WidgetStyle::line("+%d", sat::clamp(1LL * level * a[static_cast<size_t>(k)])), false);
    list_->setPro(false);
}

void BikipView::updateBkExp(int delta) {
    CharObject* c = character();
    if (!c) return;
    // Added in 64 bits, so the sum cannot overflow before it is limited. A pool of 40 with a delta
    // of -50 ends at 0, and points above the cap are lost.
    long long pool = static_cast<long long>(c->bkexp) + delta;
    c->bkexp = static_cast<int>(pool > ManualRule::kPoolCap ? ManualRule::kPoolCap : pool < 0 ? 0 : pool);
    if (gauge_) gauge_->setValue(c->bkexp);
    if (poolLabel_) poolLabel_->setString(WidgetStyle::line("%d/%d", c->bkexp, ManualRule::kPoolCap));
}

void BikipView::menuAttackCallback(eng::MenuItem*) {
    CharObject* c = character();
    const int index = selected();
    // An enabled train button means that updateView found the level, the house, the previous
    // manual and both costs in order for this choice.
    if (!c || index < 0 || !train_->isEnabled()) return;
    setEnable(false);
    ControlObject& b = *manuals_[static_cast<size_t>(index)];
    // Both costs are those of the level before the rise, so it is read once here, ahead of the
    // change.
    const int n = b.id, level = b.value;
    updateBkExp(-ManualRule::poolCost(n, level));
    c->gold = sat::add(c->gold, -ManualRule::goldCost(n, level), sat::kAmount);
    int* field = ManualRule::level(*c, n);
    *field = sat::add(*field, 1, sat::kLevel);
    // The button takes the level from the record after the limit was applied, so the two agree
    // even when the rise was cut off.
    b.value = *field;
    b.label->setString(std::to_string(b.value));
    if (delegate_) {
        delegate_->actionDelegate(SaveRequest::kCharacters, 0);
        delegate_->actionDelegate(ActionCode::kDisplay, DisplayPart::kPurse);
    }
    setEnable(true);
    // The new level has other costs and conditions, so the train button may go off again at this
    // point.
    updateView(index);
}

void BikipView::menuRefreshCallback(eng::MenuItem*) { OkNap(0, kFeedItemType); }

// Serves two callers. Code 0 comes from the feed button and opens the chooser, with `value` as the
// item type; any other code is the chooser's answer, the idrd of the chosen stack, with `value` as
// the number of units.
void BikipView::OkNap(int code, int value) {
    setEnable(false);
    if (code == 0) {
        eng::RefPtr<ItemViewSelect> chooser = ItemViewSelect::create();
        if (!chooser) {
            setEnable(true);
            return;
        }
        chooser->setDelegate(delegate_);
        chooser->setNaptheDelegate(this);
        chooser->setPlayer(player_);
        // Comes after the delegates and the player have been set, so the chooser has them when it
        // opens.
        chooser->openWorld(value);
        addChild(chooser, ItemViewSelect::kZ, kChooserTag);
        // The controls are left off while the chooser is open; CancelNap or setItemSelected turns
        // them on again.
        return;
    }
    removeChildByTag(kChooserTag, true);
    setItemSelected(code, value);
}

void BikipView::CancelNap() {
    removeChildByTag(kChooserTag, true);
    setEnable(true);
}

void BikipView::setItemSelected(int idrd, int count) {
    // Done before the checks, so every early return below leaves a panel that can be used.
    setEnable(true);
    CharObject* c = character();
    ItemObject* stack = player_ ? ItemLists::byIdrd(player_->store, idrd) : nullptr;
    if (!c || !stack || !player_->itemCatalog.find(stack->id)) {
        ENG_LOGW("manuals: the chosen stack %d is not in the store or has no catalog entry; nothing fed", idrd);
        return;
    }
    if (count < 1 || count > stack->count) {
        ENG_LOGW("manuals: %d units asked of stack %d, which has %d; nothing fed", count, idrd, stack->count);
        return;
    }
    // Multiplied in 64 bits: 5 units worth 200 each give 1000 points, and a large stack cannot
    // overflow the product.
    const long long points = 1LL * count * stack->upc1;
    // Feeding is all or nothing. With room for 500 points, a choice worth 1000 is refused and no
    // unit is spent; points that fill the pool exactly are accepted. After this check the cast to
    // int below loses nothing.
    if (points < 0 || c->bkexp + points > ManualRule::kPoolCap) {
        if (delegate_) delegate_->openMessage(text(kFullText));
        return;
    }
    updateBkExp(static_cast<int>(points));
    stack->count -= count;
    // A stack with reserved units stays in the store even at a count of 0. Do not use `stack`
    // after it has been erased.
    if (stack->count <= 0 && stack->reserved <= 0) ItemLists::erase(player_->store, stack);
    // The units spent and the points they gave are written together.
    if (delegate_) {
        SaveStep step(delegate_);
        delegate_->actionDelegate(SaveRequest::kItems, 0);
        delegate_->actionDelegate(SaveRequest::kCharacters, 0);
    }
}

void BikipView::menuCloseCallback(eng::MenuItem*) {
    // The frame does the closing; the callback it is given lets it switch off this panel's
    // controls.
    frame_.close(CloseReport::toScene(delegate_, kTag), [this] { setEnable(false); });
}
