/*
 * Runs a dialog in which the player draws gold for money: one draw, free once a waiting time is
 * over, or ten paid ones. setPlayer builds the panel and starts a one-second timer that keeps the
 * countdown and the free caption in step with the character's timebuysilver. The button callbacks
 * check the balance and hand over to receiveBuySilver, which takes the price or sets the next free
 * time, credits the gold, lists the results and asks the delegate to refresh the purse and save.
 */
#include "topup/OpenCave.h"

#include "base/Log.h"
#include "shell/root/ActionDelegate.h"
#include "shell/codes/ActionCode.h"
#include "shell/codes/SaveRequest.h"
#include "shell/codes/DialogType.h"
#include "shell/root/GameServices.h"
#include "shell/model/PlayerClass.h"
#include "widgets/Countdown.h"
#include "widgets/WidgetLabel.h"
#include "widgets/WidgetStyle.h"

namespace {

const char* const kNumberFont = "fnt_font_white_33.fnt";

}  // namespace

// Cuts r into thirds: 0.2 gives 0, which is turned into 3; 0.5 gives 1; 0.8 gives 2. An r of
// exactly 1 also gives 3, so the result stays within 1 to 3.
int OpenCave::outcome(float r) {
    int c = static_cast<int>(3.0f * r);
    if (c <= 0 || c > 3) c = 3;
    return c;
}

// Any outcome other than 1 or 2 pays 2000.
int OpenCave::goldOf(int outcome) { return outcome == 1 ? 500 : outcome == 2 ? 1000 : 2000; }

eng::RefPtr<OpenCave> OpenCave::create() { return eng::makeRef<OpenCave>(); }

bool OpenCave::init() { return eng::Sprite::init(); }

// The timer's callback holds a bare this, so it must be stopped before the object is gone.
OpenCave::~OpenCave() { unscheduleAll(); }

// Null until setPlayer has made the button, so callers test the result.
WidgetLabel* OpenCave::caption() const {
    return single_ ? dynamic_cast<WidgetLabel*>(single_->getChildByTag(kCaptionTag)) : nullptr;
}

WidgetLabel* OpenCave::countdownLabel() const {
    return panel() ? dynamic_cast<WidgetLabel*>(panel()->getChildByTag(kCountdownTag)) : nullptr;
}

// Without services the time reads as 0, so a draw counts as free only if timebuysilver is 0 as
// well.
void OpenCave::readTime() { now_ = services_ ? services_->clock.now() : 0; }

void OpenCave::setPlayer(PlayerClass* player) {
    // list_ is set near the end of the build and so marks it as done; a second pass would add
    // every label, button and timer again.
    if (list_) {
        ENG_LOGW("buy silver: already built");
        return;
    }
    player_ = player;
    auto text = [this](int id) { return textOf(delegate_, id); };
    eng::Sprite* panel = frame_.build(this, PanelKind::Medium);
    eng::Vec2 titleAt{100, 420};
    frame_.addTitle(text(kTitleText), &titleAt, 96.5f);
    // Wrapped to end clear of the close button (its left edge at x 340), above the list.
    eng::RefPtr<WidgetLabel> header = WidgetLabel::create(text(kHeaderText), WidgetLabel::kButtonFont, 300 / 0.7f);
    // The wrap width is given in unscaled units: 300 / 0.7 is about 428.6, which this scale brings
    // back to 300 on the panel.
    header->setScale(0.7f);
    header->setColor(eng::Color3B(0, 255, 0));
    header->setPosition(175, 368);
    panel->addChild(header, 10);
    readTime();

    const struct {
        int price;
        float x;
    } prices[] = {{kSinglePrice, 130}, {kTenPrice, 265}};
    for (const auto& p : prices) {
        eng::RefPtr<WidgetLabel> l = WidgetLabel::create(std::to_string(p.price), kNumberFont);
        l->setScale(0.5f);
        l->setPosition(p.x, 80);
        panel->addChild(l, 600, 12);
        // A quarter of the unscaled width is half the width drawn at scale 0.5, so a longer price
        // moves its icon to the right: a width of 80 at x 130 puts it at 170.
        eng::RefPtr<eng::Sprite> icon =
            WidgetStyle::getSprite(13, "mvmoney.png", p.x + 20 + l->contentSize().width * 0.25f, 80);
        icon->setScale(0.5f);
        panel->addChild(icon, 5, 13);
    }
    eng::RefPtr<eng::MenuItem> single = WidgetStyle::textButton(
        "btsmall.png", "btsmall_dis.png", text(kSingleText), 145, 40, [this](eng::MenuItem* s) { menuSingleCallback(s); });
    eng::RefPtr<eng::MenuItem> ten = WidgetStyle::textButton("btsmall.png", "btsmall_dis.png", text(kTenText), 280, 40,
                                                             [this](eng::MenuItem* s) { menuTenCallback(s); });
    single_ = single.get();
    ten_ = ten.get();
    eng::RefPtr<WidgetLabel> left = WidgetLabel::create("");
    left->setScale(0.8f);
    left->setColor(eng::Color3B(255, 0, 0));
    // Above the single draw's price, clear of its caption.
    left->setPosition(145, 100);
    panel->addChild(left, 600, kCountdownTag);
    CharObject* c = player_ ? player_->character.get() : nullptr;
    // If the draw is already free the label stays empty, and the free caption is left to
    // updateSecond.
    if (c && now_ < static_cast<int64_t>(c->timebuysilver)) left->setString(Countdown::hours(c->timebuysilver - now_));

    eng::Vec2 closeAt{365, 392};
    menu_ = frame_.addMenu({single, ten, frame_.makeCloseButton([this](eng::MenuItem* s) { menuCloseCallback(s); }, &closeAt)},
                           kMenuTag, 50);

    // The list ends below the header's three lines.
    list_ = frame_.addList(delegate_, kListTag,
                           {.y = 115, .width = 380, .height = 215, .cellWidth = 380, .cellHeight = 30, .tag = 3});

    schedule("updateSecond", 1.0, [this](float) { updateSecond(); });
    frame_.open();
}

void OpenCave::updateSecond() {
    readTime();
    CharObject* c = player_ ? player_->character.get() : nullptr;
    WidgetLabel* left = countdownLabel();
    if (!c || !left) return;
    // At the very second stored in timebuysilver the wait is over, the same boundary as in
    // menuSingleCallback.
    if (now_ < static_cast<int64_t>(c->timebuysilver)) {
        left->setString(Countdown::hours(c->timebuysilver - now_));
        return;
    }
    left->setString("");
    if (WidgetLabel* l = caption()) {
        l->setString(textOf(delegate_, kFreeText));
        l->setColor(eng::Color3B(0, 255, 0));
    }
}

void OpenCave::setEnable(bool on) {
    if (menu_) menu_->setEnabled(on);
}

void OpenCave::menuSingleCallback(eng::MenuItem*) {
    // Read again at the press, because now_ may date from the timer's last tick.
    readTime();
    CharObject* c = player_ ? player_->character.get() : nullptr;
    if (!c || !delegate_) return;
    const bool free = now_ >= static_cast<int64_t>(c->timebuysilver);
    // The balance matters only for a paid draw, so a free one works with no money at all.
    if (!free && c->money < kSinglePrice) {
        delegate_->viewDialog(DialogType::kMessage, 0, delegate_->getText(kPoorText), false);
        return;
    }
    setEnable(false);
    // Blank only for a moment after a paid draw: the next updateSecond writes the remaining time
    // again.
    if (WidgetLabel* left = countdownLabel()) left->setString("");
    if (WidgetLabel* l = caption()) {
        l->setString(delegate_->getText(kSingleText));
        l->setColor(eng::Color3B(255, 255, 255));
    }
    receiveBuySilver(free ? kFreeSingle : kPaidSingle);
}

void OpenCave::menuTenCallback(eng::MenuItem*) {
    CharObject* c = player_ ? player_->character.get() : nullptr;
    if (!c || !delegate_) return;
    // A balance of exactly kTenPrice is enough. This draw never looks at the free time.
    if (c->money < kTenPrice) {
        delegate_->viewDialog(DialogType::kMessage, 0, delegate_->getText(kPoorText), false);
        return;
    }
    setEnable(false);
    if (WidgetLabel* left = countdownLabel()) left->setString("");
    receiveBuySilver(kPaidTen);
}

// The price is taken without a look at the balance, so the caller must have checked it. A mode
// other than the two paid ones counts as the free draw. Paid draws leave timebuysilver alone, so
// buying does not push back the next free one.
void OpenCave::receiveBuySilver(int mode) {
    CharObject* c = player_ ? player_->character.get() : nullptr;
    if (!c || !list_) return;
    int draws = 1;
    if (mode == kPaidSingle) {
        c->money -= kSinglePrice;
    } else if (mode == kPaidTen) {
        c->money -= kTenPrice;
        draws = 10;
    } else {
        readTime();
        // Counted from this draw, not from when it fell due, so free draws left unused do not add
        // up.
        c->timebuysilver = static_cast<uint32_t>(now_ + kFreeEvery);
        if (WidgetLabel* l = caption()) l->setString(textOf(delegate_, kSingleText));
    }
    // The list shows the results of the latest purchase only.
    list_->clearRows();
    for (int i = 0; i < draws; ++i) {
        // Without services r is 0, which outcome turns into 3.
        const int o = outcome(services_ ? services_->random.uniform() : 0.0f);
        // The gold is credited here; the row that openGold adds only shows the same amount.
        c->gold += goldOf(o);
        openGold(o, goldOf(o));
    }
    list_->setPro(false);
    if (delegate_) {
        delegate_->actionDelegate(ActionCode::kDisplay, DisplayPart::kPurse);
        // Asked for once, after the loop, so the save request follows the payment or new free time
        // and all the gold of this purchase.
        delegate_->actionDelegate(SaveRequest::kCharacters, 0);
    }
    setEnable(true);
}

void OpenCave::openGold(int outcome, int amount) {
    eng::RefPtr<AppObject> row = AppObject::create();
    row->setPro("mvlistinfo.png", 0, 0);
    row->id = amount;
    eng::RefPtr<WidgetLabel> name = WidgetStyle::leftLabel(textOf(delegate_, kRowText), 20, 20);
    eng::RefPtr<WidgetLabel> value = WidgetStyle::rightLabel(std::to_string(amount), 320, 20);
    // Outcome 1 keeps the labels' own colour; only the two larger amounts stand out.
    if (outcome == 2 || outcome == 3) {
        const eng::Color3B colour = outcome == 2 ? eng::Color3B(255, 0, 255) : eng::Color3B(255, 180, 0);
        name->setColor(colour);
        value->setColor(colour);
    }
    row->addChild(name, 600, 10);
    row->addChild(value, 600, 11);
    eng::RefPtr<eng::Sprite> icon = WidgetStyle::getSprite(12, "mvgold.png", 350, 15);
    icon->setScale(0.5f);
    row->addChild(icon, 500, 12);
    list_->rows.push_back(row);
}

void OpenCave::menuCloseCallback(eng::MenuItem*) {
    // Gives the frame the report for the scene and a step that turns the menu off, so that no
    // further draw can be pressed once it has run.
    frame_.close(CloseReport::toScene(delegate_, kTag), [this] { setEnable(false); });
}
