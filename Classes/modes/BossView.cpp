/*
 * Runs the boss event's popup from one repeated step: refresh reads the clock, lets BossWindow
 * reset the character's counters when a new window has begun, and sets the buttons and the time
 * label from the result. setPlayer builds the widgets, calls refresh once and then schedules it
 * every second; the delegate and services must be stored before that. The attack, ranking and
 * claim handlers call refresh again before they act, so they judge the state at the moment of the
 * tap. The damage pool and attempts live in the character, and the popup keeps just the last clock
 * reading and what was derived from it.
 */
#include "modes/BossView.h"

#include <algorithm>

#include "base/Log.h"
#include "modes/BossViewGo.h"
#include "modes/BossWindow.h"
#include "shell/root/ActionDelegate.h"
#include "shell/rules/FigureScale.h"
#include "shell/root/GameServices.h"
#include "shell/model/PlayerClass.h"
#include "shell/codes/SaveRequest.h"
#include "shell/save/SaveStep.h"
#include "widgets/Countdown.h"
#include "widgets/WidgetLabel.h"
#include "widgets/WidgetStyle.h"

namespace {

constexpr const char* kTickKey = "updateSecond";
constexpr eng::Color3B kMagenta{255, 0, 255}, kGreen{0, 255, 0}, kRed{255, 0, 0};
constexpr float kTextLeft = 320;
// The explanation lines end inside the inner box.
constexpr float kTextRoom = 375;
constexpr float kTimeScale = 0.8f, kTimeRoom = 240;

}  // namespace

// The rewards do not exclude each other. A pool of 70000 misses the first threshold and passes the
// other four, so items 22 and 21 are sure while 24 and 23 each depend on a draw.
const BossView::Reward BossView::kRewards[5] = {
    {28, 150000, 0.4f}, {24, 60000, 0.5f}, {23, 20000, 0.6f}, {22, 5000, 1.0f}, {21, 1000, 1.0f}};

eng::RefPtr<BossView> BossView::create() { return eng::makeRef<BossView>(); }

bool BossView::init() {
    if (!eng::Sprite::init()) return false;
    frame_.build(this, PanelKind::Large);
    return true;
}

// The scheduled tick captures this, so it must not outlive the popup.
BossView::~BossView() { unscheduleAll(); }

std::string BossView::text(int id) const { return textOf(delegate_, id); }

CharObject* BossView::character() const { return player_ ? player_->character.get() : nullptr; }

// Gives null when the panel is not there, no child has the tag or the child is not a WidgetLabel;
// callers have to test the result.
WidgetLabel* BossView::label(int tag) const {
    return panel() ? dynamic_cast<WidgetLabel*>(panel()->getChildByTag(tag)) : nullptr;
}

void BossView::setPlayer(PlayerClass* player) {
    // The button menu marks the popup as built; a second call would otherwise add every widget
    // again and schedule another tick.
    if (buttonMenu_) {
        ENG_LOGW("boss: already built");
        return;
    }
    player_ = player;
    eng::Sprite* panel = frame_.panel();
    panel->addChild(WidgetStyle::getSprite(0, "formviewct.png", 490, 234), 0);
    eng::Vec2 titleAt{100, 420};
    frame_.addTitle(text(kTitleText), &titleAt, 100);

    // Takes the handler as a member pointer so that three buttons share one recipe. Each starts
    // disabled and stays so until refresh finds a reason to enable it; without a character or
    // services none is enabled.
    auto button = [this](int textId, float x, void (BossView::*tap)(eng::MenuItem*)) {
        eng::RefPtr<eng::MenuItem> b = WidgetStyle::textButton("btsmall.png", "btsmall_dis.png", text(textId), x, 40,
                                                               [this, tap](eng::MenuItem* s) { (this->*tap)(s); });
        b->setEnabled(false);
        return b;
    };
    eng::RefPtr<eng::MenuItem> ranking = button(kRankingText, 360, &BossView::menuRankCallback);
    eng::RefPtr<eng::MenuItem> claim = button(kClaimText, 490, &BossView::menuGiftCallback);
    eng::RefPtr<eng::MenuItem> attack = button(kAttackText, 620, &BossView::menuAttackCallback);
    eng::Vec2 closeAt{650, 391};
    eng::RefPtr<eng::MenuItem> close = frame_.makeCloseButton([this](eng::MenuItem* s) { menuCloseCallback(s); }, &closeAt);
    ranking_ = ranking.get();
    claim_ = claim.get();
    attack_ = attack.get();
    close_ = close.get();
    buttonMenu_ = frame_.addMenu({attack, claim, ranking, close}, kButtonMenuTag, 5);

    // The order matters: iniView creates the time label that refresh fills, and the buttons
    // refresh switches were stored above.
    iniView();
    refresh();
    schedule(kTickKey, 1.0, [this](float) { updateSecond(); });
    frame_.open();
}

void BossView::iniView() {
    eng::Sprite* panel = frame_.panel();
    // Without a delegate or an animation the popup is built with no boss figure.
    if (eng::Node* boss = delegate_ ? delegate_->getAnimationDelegate(1, 1, 150, 80) : nullptr) {
        boss->setScale(FigureScale::kBoss);
        panel->addChild(boss, 10, kBossTag);
    }
    eng::RefPtr<WidgetLabel> time = WidgetLabel::create("");
    time->setScale(0.8f);
    time->setPosition(140, 50);
    panel->addChild(time, 0, kTimeTag);
    eng::RefPtr<WidgetLabel> pool = WidgetStyle::leftLabelWithin("", kTextLeft, 180, kTextRoom);
    pool->setColor(kMagenta);
    panel->addChild(pool, 100, kPoolTag);
    eng::RefPtr<WidgetLabel> attempts = WidgetStyle::leftLabelWithin("", kTextLeft, 150, kTextRoom);
    attempts->setColor(kMagenta);
    panel->addChild(attempts, 100, kAttemptsTag);
    // Fills the pool and attempts labels now, because refresh rewrites them only when a new window
    // has begun.
    updateView();
    const std::pair<int, float> lines[] = {{kRewardsText, 385}, {kHoursText, 280}, {kRuleText, 250}, {kClaimRuleText, 220}};
    for (auto [id, y] : lines) panel->addChild(WidgetStyle::leftLabelWithin(text(id), kTextLeft, y, kTextRoom), 100);

    std::vector<eng::RefPtr<eng::MenuItem>> items;
    for (int i = 0; i < 5; ++i) {
        const int item = kRewards[i].item;
        // An item missing from the catalog gets the lock picture and a disabled cell.
        const bool known = player_ && player_->itemCatalog.find(item);
        eng::RefPtr<ControlObject> cell = ControlObject::create();
        // The five cells stand 65 apart, with x running from 350 to 610.
        cell->setPro(i, "mvitem1.png", "mvitem0.png", nullptr, [this](eng::MenuItem* s) { menuHeroCallback(s); },
                     350.0f + 65.0f * i, 330);
        cell->setContentSize({60, 60});
        cell->setAnchorPoint({0.5f, 0.5f});
        // menuHeroCallback finds the item's description through this id.
        cell->id = item;
        eng::RefPtr<eng::Sprite> icon =
            eng::Sprite::create(known ? "itemicon" + std::to_string(item) + "_1.png" : std::string("mvitemlock.png"));
        icon->setPosition(30, 30);
        cell->addChild(icon, -5, 10);
        cell->icon = icon.get();
        cell->setEnabled(known);
        rewards_.push_back(cell);
        items.push_back(cell);
    }
    rewardMenu_ = frame_.addMenu(items, kRewardMenuTag, 100);
}

void BossView::updateView() {
    const CharObject* c = character();
    if (!c) return;
    const struct {
        int tag;
        std::string text;
    } lines[] = {{kPoolTag, WidgetStyle::line("%s: %d", text(kPoolText).c_str(), c->bosshp)},
                 {kAttemptsTag, WidgetStyle::line("%s: %d/%d", text(kAttemptsText).c_str(), c->bosscount,
                                                  BossWindow::kAttempts)}};
    for (const auto& line : lines)
        if (WidgetLabel* l = label(line.tag)) {
            l->setString(line.text);
            // The new text can have another width, so the left edge is set again after each
            // change.
            WidgetStyle::placeLeftEdge(*l, kTextLeft);
        }
}

// Does nothing before setPlayer, when there is no character yet; past this test the three buttons
// are used without a null check.
void BossView::refresh() {
    CharObject* c = character();
    if (!c || !services_) return;
    // One reading serves the window check, the open test and the seconds left, so the three cannot
    // disagree when the hour turns between them.
    local_ = services_->clock.localNow();
    if (BossWindow::check(*c, player_->bossRanking, local_)) {
        ENG_LOGI("boss: a new window; attempts and damage start again from 0");
        updateView();
        // The reset belongs to the window: it must outlive a restart.
        if (delegate_) delegate_->actionDelegate(SaveRequest::kCharacters, 0);
    }
    open_ = BossWindow::isOpen(local_.hour);
    left_ = BossWindow::secondsLeft(local_);
    if (WidgetLabel* l = label(kTimeTag)) {
        l->setString(WidgetStyle::line("%s: %s", text(open_ ? kLeftText : kNextText).c_str(), Countdown::hours(left_).c_str()));
        // Centred under the boss, kept clear of the panel's left border.
        l->setScale(kTimeScale);
        // The scale is put back to 0.8 first, so an earlier shrink does not add up. A text 300
        // wide at 0.8 then gets 0.8 * 240 / 300 = 0.64, which makes it 240 wide.
        if (l->scaledWidth() > kTimeRoom) l->setScale(kTimeScale * kTimeRoom / l->scaledWidth());
        l->setColor(open_ ? kGreen : kRed);
    }
    // Attack and claim are never enabled together: one needs an open window with attempts left,
    // the other a closed one and a pool above 0.
    attack_->setEnabled(open_ && c->bosscount < BossWindow::kAttempts);
    ranking_->setEnabled(open_);
    claim_->setEnabled(!open_ && c->bosshp > 0);
}

void BossView::updateSecond() { refresh(); }

// Switches whole menus and leaves the state of the single buttons to refresh.
void BossView::setEnable(bool on) {
    if (buttonMenu_) buttonMenu_->setEnabled(on);
    if (rewardMenu_) rewardMenu_->setEnabled(on);
}

void BossView::menuAttackCallback(eng::MenuItem*) {
    refresh();
    const CharObject* c = character();
    // The window may have closed since the last tick.
    if (!c || !open_ || c->bosscount >= BossWindow::kAttempts || frame_.isClosing()) return;
    // Turned off before the report so that a second tap cannot send another. Nothing may touch the
    // popup's members after the report.
    setEnable(false);
    // The city removes this popup while handling the report.
    if (delegate_) delegate_->actionDelegate(kTag, 1);
}

void BossView::menuRankCallback(eng::MenuItem*) {
    refresh();
    // A ranking that is already open is not opened twice.
    if (!open_ || getChildByTag(kRankingTag)) return;
    setEnable(false);
    eng::RefPtr<BossViewGo> ranking = BossViewGo::create();
    if (!ranking) {
        setEnable(true);
        return;
    }
    // The delegate and services go in before setPlayer, which reads texts, and before openWorld,
    // which draws scores. left_ is the time left in the window as refresh has just computed it,
    // and it decides how high the rivals' scores run.
    ranking->setDelegate(delegate_);
    ranking->setNaptheDelegate(this);
    ranking->setServices(services_);
    ranking->setPlayer(player_);
    ranking->openWorld(left_);
    addChild(ranking, 100, kRankingTag);
}

void BossView::menuGiftCallback(eng::MenuItem*) {
    refresh();
    CharObject* c = character();
    if (!c || open_ || c->bosshp <= 0 || !services_) return;
    claim_->setEnabled(false);
    const int pool = c->bosshp;
    std::vector<ItemObjectOpen*> won;
    for (const Reward& reward : kRewards) {
        // The threshold itself is not enough: a pool of exactly 1000 wins nothing, while 1001
        // reaches item 21.
        if (pool <= reward.above) continue;
        // Sure rewards skip the draw and take no number from the random stream.
        if (reward.chance < 1.0f && !(services_->random.uniform() < reward.chance)) continue;
        ItemObjectOpen* entry = player_->itemCatalog.find(reward.item);
        if (!entry) {
            ENG_LOGW("boss: reward item %d is missing from the catalog; not granted", reward.item);
            continue;
        }
        // The wins are gathered before any is granted, because newItem is given each item's place
        // and the total, such as 2 of 3.
        won.push_back(entry);
    }
    const int n = static_cast<int>(won.size());
    for (int k = 0; k < n; ++k)
        if (delegate_) delegate_->newItem(won[static_cast<size_t>(k)], 1, 1, k + 1, n);
    if (n == 0 && delegate_) delegate_->openMessage(text(kNothingText).c_str());
    // The pool is used up even when nothing was won. It is cleared before the save requests, so
    // the character is saved with nothing left to claim.
    c->bosshp = 0;
    c->bosscount = 0;
    updateView();
    if (delegate_) {
        SaveStep step(delegate_);
        delegate_->actionDelegate(SaveRequest::kCharacters, 0);
        delegate_->actionDelegate(SaveRequest::kItems, 0);
    }
}

void BossView::menuHeroCallback(eng::MenuItem* sender) {
    auto* cell = dynamic_cast<ControlObject*>(sender);
    if (!cell || !player_ || !delegate_) return;
    if (const ItemObjectOpen* entry = player_->itemCatalog.find(cell->id)) delegate_->openMessage(entry->des.c_str());
}

void BossView::OkNap(int, int) {
    setEnable(false);
    removeChildByTag(kRankingTag, true);
}

void BossView::OpenMess(const char* message) {
    setEnable(false);
    if (delegate_) delegate_->viewDialog(0, 0, message, false);
}

// Undoes the switch-off made in menuRankCallback when the ranking was opened.
void BossView::CancelNap() {
    removeChildByTag(kRankingTag, true);
    setEnable(true);
}

void BossView::menuCloseCallback(eng::MenuItem*) {
    frame_.close(CloseReport::toScene(delegate_, kTag), [this] { setEnable(false); });
}
