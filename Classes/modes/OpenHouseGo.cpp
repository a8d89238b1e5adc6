/*
 * Runs the upgrade of one house: it shows level, gold and price, takes the payment, counts down to
 * the end time and completes the upgrade. The calls must come in the order setDelegate and
 * setServices, setPlayer, openHouse. The house record holds the state that outlives the popup,
 * isup and timeup; clock_ is a sample of the time that readTime refreshes before a time test. The
 * opening, the tick and the paid finish all end in finishUp, which raises the level, adds power,
 * saves and reports. showLevel redraws the lines after a change and decides whether the upgrade
 * button is on.
 */
#include "modes/OpenHouseGo.h"

#include <algorithm>

#include "base/Log.h"
#include "shell/codes/ActionCode.h"
#include "shell/root/ActionDelegate.h"
#include "shell/root/GameServices.h"
#include "shell/model/PlayerClass.h"
#include "shell/model/Saturating.h"
#include "shell/codes/SaveRequest.h"
#include "shell/save/SaveStep.h"
#include "widgets/Countdown.h"
#include "widgets/WidgetLabel.h"
#include "widgets/WidgetStyle.h"

namespace {

constexpr const char* kCountdownKey = "updateSecond";
constexpr float kDescriptionWidth = 481.25f;
constexpr float kDescriptionTop = 310;
constexpr float kFinishRight = 320;
// The title plate's room for a name centred at x 96.5.
constexpr float kTitleRoom = 145;
// The status line starts right of the picture and ends clear of the close button.
constexpr float kStatusLeft = 175;
// The finish-now caption is longer than the plate's 0.8 allows.
constexpr float kFinishCaptionScale = 0.7f;

}  // namespace

// House 1 costs 1500 per level to be reached, the others 1000 plus 500 per level already held.
// From level 3 that is 4 * 1500 = 6000 against 3 * 500 + 1000 = 2500. A negative level counts as
// 0.
int64_t OpenHouseGo::upgradePrice(int houseId, int level) {
    const int64_t lv = std::max(level, 0);
    return houseId == kMainHouse ? (lv + 1) * 1500 : lv * 500 + 1000;
}

// Level 0 takes 2220 s. Level 64 gives 71340 s, still under the limit, while level 65 would give
// 72420 s and is cut to 72000. The 64-bit product cannot overflow for any int level.
int64_t OpenHouseGo::upgradeTime(int level) {
    const int64_t lv = std::max(level, 0);
    return std::min<int64_t>(1080 * lv + 2220, kLongestUpgrade);
}

// Adding 19 before the division rounds up: 40 s cost 59 / 20 = 2, and 41 s cost 60 / 20 = 3. The
// early return covers an end time already passed, for which secondsLeft is negative.
int64_t OpenHouseGo::finishPrice(int64_t secondsLeft) {
    if (secondsLeft <= 0) return 0;
    return (secondsLeft + kSecondsPerMoney - 1) / kSecondsPerMoney;
}

eng::RefPtr<OpenHouseGo> OpenHouseGo::create() { return eng::makeRef<OpenHouseGo>(); }

bool OpenHouseGo::init() {
    if (!eng::Sprite::init()) return false;
    frame_.build(this, PanelKind::Medium);
    return true;
}

// The countdown's lambda holds this pointer, so the timer must not outlive the popup.
OpenHouseGo::~OpenHouseGo() { unscheduleAll(); }

std::string OpenHouseGo::text(int id) const { return textOf(delegate_, id); }

CharObject* OpenHouseGo::character() const { return player_ ? player_->character.get() : nullptr; }

// Methods that test the time call this first and then share the one sample, so a price and a test
// made in the same step cannot disagree. Without services the clock reads 0.
void OpenHouseGo::readTime() { clock_ = services_ ? services_->clock.now() : 0; }

WidgetLabel* OpenHouseGo::label(int tag) const {
    return panel() ? dynamic_cast<WidgetLabel*>(panel()->getChildByTag(tag)) : nullptr;
}

// Measured against the last sample, not the present moment. Gives 0 when no upgrade runs and a
// negative number when the end time has passed.
int64_t OpenHouseGo::secondsLeft() const {
    return house_ && house_->isup ? static_cast<int64_t>(house_->timeup) - clock_ : 0;
}

// A cap of 0 stands for missing data, such as no player, no character or no house 1; a house at
// level 0 or above then cannot be upgraded. With house 1 at level 6, the others stop at 6.
int OpenHouseGo::levelCap() const {
    if (!house_ || !player_) return 0;
    if (house_->id == kMainHouse) {
        const CharObject* c = character();
        return c ? c->lv : 0;
    }
    const HouseObjectOpen* main = player_->houses.find(kMainHouse);
    if (!main) {
        ENG_LOGW("house upgrade: the character has no house %d; house %d stays at its level", kMainHouse, house_->id);
        return 0;
    }
    return main->lv;
}

void OpenHouseGo::setPlayer(PlayerClass* player) {
    // The menu doubles as the mark that the popup is built; openHouse refuses to run while it is
    // null.
    if (menu_) {
        ENG_LOGW("house upgrade: already built");
        return;
    }
    player_ = player;
    eng::Sprite* panel = frame_.panel();
    eng::RefPtr<eng::MenuItem> upgrade = WidgetStyle::textButton(
        "btsmall.png", "btsmall_dis.png", text(kUpgradeText), 145, 40, [this](eng::MenuItem* s) { menuNap1Callback(s); });

    // The finish-now price ends at the finish-now button's right edge, clear
    // of the upgrade price on its left however many digits either has.
    panel->addChild(WidgetStyle::rightLabel("", kFinishRight, 90), 100, kFinishPriceTag);
    eng::RefPtr<eng::Sprite> money = WidgetStyle::getSprite(kFinishIconTag, "mvmoney.png", kFinishRight + 12, 85);
    money->setScale(0.5f);
    panel->addChild(money, 15, kFinishIconTag);

    eng::RefPtr<eng::MenuItem> finish = WidgetStyle::textButton(
        "btsmall.png", "btsmall_dis.png", text(kFinishText), 280, 40, [this](eng::MenuItem* s) { menuNap2Callback(s); },
        kFinishCaptionScale);
    // Stays off until updateFinishNow finds a running upgrade that the character can pay to
    // finish.
    finish->setEnabled(false);
    eng::Vec2 closeAt{366, 392};
    eng::RefPtr<eng::MenuItem> close = frame_.makeCloseButton([this](eng::MenuItem* s) { menuCloseCallback(s); }, &closeAt);
    // Plain pointers for later switching. The references made here end with this method, so the
    // buttons live on through the menu.
    upgrade_ = upgrade.get();
    finish_ = finish.get();
    close_ = close.get();
    menu_ = frame_.addMenu({upgrade, finish, close}, kMenuTag);
    frame_.open();
}

bool OpenHouseGo::openHouse(HouseObjectOpen* house) {
    eng::Sprite* panel = frame_.panel();
    // One popup shows one house for its whole life. A second call would add the labels again under
    // tags already in use, so it is refused before anything changes.
    if (!house || !panel || !menu_ || house_) {
        ENG_LOGW("house upgrade: no house to show (or shown twice)");
        return false;
    }
    house_ = house;
    eng::Vec2 titleAt{100, 420};
    eng::Sprite* plate = frame_.addTitle(house->name, &titleAt, 96.5f);
    // A house's name comes from its file: a long one shrinks to stay on the plate.
    if (auto* title = dynamic_cast<WidgetLabel*>(plate ? plate->getChildByTag(PopupFrame::kTitleLabelTag) : nullptr);
        title && title->scaledWidth() > kTitleRoom)
        title->setScale(title->scaleX() * kTitleRoom / title->scaledWidth());
    eng::RefPtr<eng::Sprite> picture =
        WidgetStyle::getSprite(0, "mvhouse" + std::to_string(house->id) + ".png", 100, 350);
    picture->setScale(0.8f);
    panel->addChild(picture, 10);

    panel->addChild(WidgetStyle::leftLabel("", kStatusLeft, 375), 10, kStatusTag);
    eng::RefPtr<WidgetLabel> left = WidgetLabel::create("");
    left->setScale(0.8f);
    left->setColor({255, 0, 0});
    left->setPosition(290, 345);
    panel->addChild(left, 10, kCountdownTag);

    eng::RefPtr<WidgetLabel> description = WidgetLabel::create(house->des, WidgetLabel::kButtonFont, kDescriptionWidth);
    description->setScale(0.8f);
    description->setAnchorPoint({0, 1});
    description->setPosition(20, kDescriptionTop);
    panel->addChild(description, 5, kDescriptionTag);
    // The height before scaling; showLevel applies the same 0.8 as the label when it places the
    // level line under the text.
    descriptionHeight_ = description->contentSize().height;

    panel->addChild(WidgetStyle::getSprite(0, "mvline.png", 207.5f, 150), 5);
    // The y of 0 is provisional: the place depends on the description's height, and showLevel sets
    // it.
    panel->addChild(WidgetStyle::leftLabel("", 20, 0), 5, kLevelTag);
    panel->addChild(WidgetStyle::leftLabel("", 20, 130), 5, kGoldTag);
    eng::RefPtr<eng::Sprite> goldIcon = WidgetStyle::getSprite(kGoldIconTag, "mvgold.png", 40, 125);
    goldIcon->setScale(0.5f);
    panel->addChild(goldIcon, 5, kGoldIconTag);
    eng::RefPtr<WidgetLabel> price = WidgetStyle::leftLabel("", 20, 100);
    price->setColor({255, 0, 255});
    panel->addChild(price, 5, kPriceTag);
    eng::RefPtr<eng::Sprite> priceIcon = WidgetStyle::getSprite(kPriceIconTag, "mvgold.png", 40, 95);
    priceIcon->setScale(0.5f);
    panel->addChild(priceIcon, 5, kPriceIconTag);
    // Must precede the branches below. It sets the upgrade button from level and gold, and the
    // running case then switches that button off.
    showLevel(kDescriptionTop - 20);

    readTime();
    if (house->isup && static_cast<int64_t>(house->timeup) > clock_ + kLongestUpgrade) {
        // No upgrade lasts longer; a later end time comes from a damaged file or a clock set back.
        ENG_LOGW("house upgrade: house %d ends %lld s from now; brought back to %d s", house->id,
                 static_cast<long long>(house->timeup - clock_), kLongestUpgrade);
        // Done before the branches, so that the countdown and the finish-now price start from the
        // shortened time. At most 72000 s are left, which makes the highest price 3600.
        house->timeup = static_cast<uint32_t>(clock_ + kLongestUpgrade);
    }
    // Three cases: no upgrade, one still running, or one whose end time passed while no popup was
    // counting. The last is completed at once, with the same level, power and saves as a tick
    // would give.
    if (!house->isup) {
        iniFinishNow(false);
    } else if (static_cast<int64_t>(house->timeup) > clock_) {
        iniFinishNow(true);
        updateFinishNow();
        upgrade_->setEnabled(false);
        startCountdown();
    } else {
        finishUp();
    }
    return true;
}

// Has to run after any change of level, gold or isup, since the texts and the button are not tied
// to the record. Without a house or a character it leaves everything as it is.
void OpenHouseGo::showLevel(float levelY) {
    const CharObject* c = character();
    if (!house_ || !c) return;
    const int cap = levelCap();
    if (WidgetLabel* l = label(kLevelTag)) {
        l->setString(WidgetStyle::line("%s: %d/%d", text(kLevelText).c_str(), house_->lv, cap));
        // A wrapped description pushes the line down: with levelY 290 and a height of 100, the
        // line sits at 290 - 80 = 210.
        l->setPosition(20, levelY - descriptionHeight_ * 0.8f);
        l->setColor(house_->lv < cap ? eng::Color3B(0, 255, 0) : eng::Color3B(255, 0, 0));
    }
    const int64_t price = upgradePrice(house_->id, house_->lv);
    const struct {
        int tag, iconTag, textId;
        int64_t value;
    } lines[] = {{kGoldTag, kGoldIconTag, kOwnText, c->gold}, {kPriceTag, kPriceIconTag, kPriceText, price}};
    for (const auto& line : lines) {
        WidgetLabel* l = label(line.tag);
        if (!l) continue;
        l->setString(WidgetStyle::line("%s: %lld", text(line.textId).c_str(), static_cast<long long>(line.value)));
        // The icon follows the end of its text, so it moves when the number gains a digit. A text
        // 100 wide starting at x 20 ends at 120, and the icon's x is 140.
        if (eng::Node* icon = panel()->getChildByTag(line.iconTag))
            icon->setPosition(l->scaledWidth() + 40, l->position().y - 5);
    }
    // The same three conditions that menuNap1Callback tests again on the tap; change them
    // together.
    upgrade_->setEnabled(!house_->isup && house_->lv < cap && c->gold >= price);
}

void OpenHouseGo::startCountdown() {
    // Clearing first keeps a single countdown, however often this is called.
    unscheduleAll();
    schedule(kCountdownKey, 1.0, [this](float) { updateSecond(); });
}

// Showing affects just the icon, and the price and the button are left to updateFinishNow, which
// needs a fresh time. Hiding must clear all three, or an old price would stay on the panel.
void OpenHouseGo::iniFinishNow(bool show) {
    if (eng::Node* icon = panel()->getChildByTag(kFinishIconTag)) icon->setVisible(show);
    if (show) return;
    if (WidgetLabel* l = label(kFinishPriceTag)) l->setString("");
    finish_->setEnabled(false);
}

void OpenHouseGo::updateFinishNow() {
    const CharObject* c = character();
    WidgetLabel* l = label(kFinishPriceTag);
    if (!c || !l) return;
    const int64_t price = finishPrice(secondsLeft());
    l->setString(std::to_string(price));
    const bool affordable = c->money >= price;
    l->setColor(affordable ? eng::Color3B(0, 255, 0) : eng::Color3B(255, 0, 0));
    // Checked again on each update because the price falls by one every 20 s: a character with 2
    // money cannot finish at 41 s left, but can at 40.
    finish_->setEnabled(affordable);
}

void OpenHouseGo::updateSecond() {
    readTime();
    if (!house_) return;
    // The tick that reaches the end time exactly already completes the upgrade, so a countdown of
    // zero is not drawn. The return matters, as finishUp has just cleared the lines written below.
    if (clock_ >= static_cast<int64_t>(house_->timeup)) {
        finishUp();
        return;
    }
    if (WidgetLabel* l = label(kStatusTag)) l->setString(text(kStatusText));
    if (WidgetLabel* l = label(kCountdownTag)) l->setString(Countdown::hours(secondsLeft()));
    updateFinishNow();
}

// Switches the menu as a whole and leaves the buttons' own states alone, so a button that was off
// for lack of gold is still off when the menu comes back.
void OpenHouseGo::setEnable(bool on) {
    if (menu_) menu_->setEnabled(on);
}

void OpenHouseGo::menuNap1Callback(eng::MenuItem*) {
    CharObject* c = character();
    if (!house_ || !c) return;
    const int64_t price = upgradePrice(house_->id, house_->lv);
    // The button may show an older state than the model, so everything is tested again before gold
    // is taken. A refusal changes nothing but the button.
    if (house_->isup || house_->lv >= levelCap() || c->gold < price) {
        upgrade_->setEnabled(false);
        return;
    }
    c->gold = sat::add(c->gold, -price, sat::kAmount);
    readTime();
    // The time is set by the level being left, since the level itself rises in finishUp. From
    // level 2 it is 2 * 1080 + 2220 = 4380 s.
    house_->timeup = static_cast<uint32_t>(clock_ + upgradeTime(house_->lv));
    house_->isup = true;
    // Comes after the payment and after isup is set, so that it shows the reduced gold and turns
    // the upgrade button off.
    showLevel(kDescriptionTop - 20);
    if (delegate_) {
        delegate_->actionDelegate(ActionCode::kDisplay, DisplayPart::kPurse);
        // The gold spent is in one file and the running upgrade in the other. One step holds both
        // requests, so that the payment and what it bought are saved together.
        SaveStep step(delegate_);
        delegate_->actionDelegate(SaveRequest::kCharacters, 0);
        delegate_->actionDelegate(SaveRequest::kHouses, 0);
    }
    iniFinishNow(true);
    updateFinishNow();
    upgrade_->setEnabled(false);
    startCountdown();
}

void OpenHouseGo::menuNap2Callback(eng::MenuItem*) {
    if (!house_ || !house_->isup || !delegate_) return;
    // The buttons stay off while the question is open, so it cannot be asked twice or the popup
    // closed under it. updateFinishOk switches them on again after an accepted answer.
    setEnable(false);
    readTime();
    std::string ask = WidgetStyle::line("%s %lld %s", text(kSpendText).c_str(),
                                        static_cast<long long>(finishPrice(secondsLeft())), text(kAskFinishText).c_str());
    delegate_->viewDialog(kTag, kTag, ask.c_str(), true);
}

void OpenHouseGo::updateFinishOk() {
    CharObject* c = character();
    if (!house_ || !c) return;
    readTime();
    // The price only falls while the question is open, but the upgrade may
    // have completed under it: test again, with the clock of now.
    if (house_->isup) {
        // The sum taken is worked out anew and may be lower than the one asked: a question put at
        // 41 s names 3, and an answer at 39 s pays 2.
        const int64_t price = finishPrice(secondsLeft());
        if (c->money < price) {
            if (delegate_) delegate_->openMessage(text(kPoorText).c_str());
            setEnable(true);
            return;
        }
        c->money = sat::add(c->money, -price, sat::kAmount);
        if (delegate_) delegate_->actionDelegate(ActionCode::kDisplay, DisplayPart::kPurse);
    }
    // If the tick completed the upgrade while the question was open, isup is already false:
    // nothing was charged above, and this call just redraws.
    finishUp();
    setEnable(true);
}

// May be called more than once: isup guards the reward, so a second call adds no level and no
// power and saves nothing. The redraw at the end runs either way.
void OpenHouseGo::finishUp() {
    unscheduleAll();
    if (house_ && house_->isup) {
        house_->isup = false;
        house_->lv = sat::add(house_->lv, 1, sat::kLevel);
        // Uses the level just reached, so the order of these two lines matters: going from 3 to 4
        // adds 4 * 50 = 200, not 150.
        updateLc(sat::mul(house_->lv, kPowerPerLevel));
        if (delegate_) {
            // The level and the combat power it gave belong together: both files, one step.
            SaveStep step(delegate_);
            delegate_->actionDelegate(SaveRequest::kHouses, 0);
            delegate_->actionDelegate(SaveRequest::kCharacters, 0);
            // Ended by hand so that the save step is over before the scene hears of the new level
            // and acts on it.
            step.end();
            delegate_->actionDelegate(kTag, house_->id);
        }
    }
    showLevel(kDescriptionTop - 20);
    if (WidgetLabel* l = label(kStatusTag)) l->setString("");
    if (WidgetLabel* l = label(kCountdownTag)) l->setString("");
    iniFinishNow(false);
}

// Changes the number in memory and its display, but does not save; finishUp requests the character
// file afterwards.
void OpenHouseGo::updateLc(int gain) {
    CharObject* c = character();
    if (!c) return;
    c->lc = sat::add(c->lc, gain, sat::kScore);
    if (delegate_) delegate_->actionDelegate(ActionCode::kDisplay, DisplayPart::kPower);
}

void OpenHouseGo::menuCloseCallback(eng::MenuItem*) {
    // Closing leaves isup and timeup untouched, so the next popup opened for this house picks the
    // upgrade up from the record.
    frame_.close(CloseReport::toScene(delegate_, kTag), [this] { setEnable(false); });
}
