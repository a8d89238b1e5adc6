/*
 * Offers two jars, one paid in money and one in gold, each with a single draw and a ten draw.
 * buildSide makes the controls of a jar from its Side entry, and a timer then rereads the clock
 * every second and has showSide display either the wait or the free caption. draw decides by the
 * same stored time, so it agrees with what the last tick displayed. A draw that passes the checks
 * is charged to the character here, and its mode is then reported to the scene, which has the
 * heroes made.
 */
#include "heroes/OpenHero.h"

#include "base/Log.h"
#include "heroes/HeroDraw.h"
#include "shell/codes/ActionCode.h"
#include "shell/root/ActionDelegate.h"
#include "shell/codes/DialogType.h"
#include "shell/codes/DrawMode.h"
#include "shell/root/GameServices.h"
#include "shell/model/PlayerClass.h"
#include "widgets/Countdown.h"
#include "widgets/WidgetStyle.h"

namespace {

constexpr eng::Color3B kWhite{255, 255, 255};
constexpr eng::Color3B kGreen{0, 255, 0};
constexpr eng::Color3B kRed{255, 0, 0};
constexpr float kLabelScale = 0.8f;

// Where one side's controls go on the panel.
struct Side {
    float badgeX;  // the first of the four grade badges, 50 apart
    float jarX;
    // Each button shares its x with its price; the single one also with the countdown below it.
    float singleX, tenX;
    int single, ten;  // their DrawModes
};
constexpr Side kMoneySide{80, 150, 90, 220, DrawMode::kMoneySingle, DrawMode::kMoneyTen};
// The gold side is the money side moved 390 to the right, for example 80 + 390 = 470 for the first
// badge.
constexpr Side kGoldSide{470, 540, 480, 610, DrawMode::kGoldSingle, DrawMode::kGoldTen};

}  // namespace

eng::RefPtr<OpenHero> OpenHero::create() { return eng::makeRef<OpenHero>(); }

bool OpenHero::init() { return eng::Sprite::init(); }

// The timer's callback holds a plain pointer to this object, so it must not outlive it.
OpenHero::~OpenHero() { unscheduleAll(); }

const char* OpenHero::text(int id) const { return textOf(delegate_, id); }

// Without services the time is 0, so a single draw counts as free only if its due time is 0 too.
void OpenHero::readTime() { now_ = services_ ? services_->clock.now() : 0; }

// Gives null for a missing button or one without a label under the caption tag, so callers test
// the result.
WidgetLabel* OpenHero::caption(eng::MenuItem* button) const {
    return button ? dynamic_cast<WidgetLabel*>(button->getChildByTag(WidgetStyle::kCaptionTag)) : nullptr;
}

void OpenHero::setPlayer(PlayerClass* player) {
    if (menu_) {
        ENG_LOGW("recruit: already built");
        return;
    }
    player_ = player;
    frame_.build(this, PanelKind::Large);
    frame_.addTitle(text(kTitleText));
    // showSide compares against now_, so the clock is read before the sides are first shown.
    readTime();
    std::vector<eng::RefPtr<eng::MenuItem>> items = buildSide(true);
    for (auto& b : buildSide(false)) items.push_back(b);
    // The order is money single, money ten, gold single, gold ten; showSide and draw rely on it
    // when they take index 0 or 2. The close button joins items only after this loop, which keeps
    // it out of buttons_.
    for (size_t i = 0; i < items.size(); ++i) buttons_[i] = items[i].get();
    showSide(true);
    showSide(false);

    eng::RefPtr<eng::MenuItem> close = frame_.makeCloseButton([this](eng::MenuItem* s) { menuCloseCallback(s); });
    close_ = close.get();
    items.push_back(close);
    eng::RefPtr<eng::Menu> menu = eng::Menu::create(items);
    menu->setPosition(0, 0);
    panel()->addChild(menu, 5, kMenuTag);
    menu_ = menu.get();

    schedule("updateSecond", 1.0, [this](float dt) { updateSecond(dt); });
    frame_.open();
}

std::vector<eng::RefPtr<eng::MenuItem>> OpenHero::buildSide(bool money) {
    eng::Sprite* p = panel();
    const Side& s = money ? kMoneySide : kGoldSide;
    // The prices shown come from the same HeroDraw entries that draw checks the purse against.
    const HeroDraw::Kind* single = HeroDraw::kind(s.single);
    const HeroDraw::Kind* ten = HeroDraw::kind(s.ten);
    // The badges show which grades the jar can give.
    for (int i = 0; i < HeroDraw::kGradesPerSet; ++i)
        p->addChild(WidgetStyle::getSprite(kBadgeTag, WidgetStyle::line("donghanh%d.png", single->lowestGrade + i),
                                           s.badgeX + 50.0f * static_cast<float>(i), 360),
                    0, kBadgeTag);
    p->addChild(WidgetStyle::getSprite(kBadgeTag, money ? "mvruouct.png" : "mvruouctvang.png", s.jarX, 240), 0,
                kBadgeTag);

    // The factor 0.4 is half the label scale of 0.8. A label 50 wide at x = 90 shows 40 wide and
    // ends at 110, which puts the icon at 90 + 20 + 20 = 130.
    auto price = [&](int amount, float x) {
        eng::RefPtr<WidgetLabel> l = WidgetLabel::create(std::to_string(amount));
        l->setScale(kLabelScale);
        l->setPosition(x, 120);
        p->addChild(l, 600, money ? kMoneyPriceTag : kGoldPriceTag);
        // The icon's centre sits 20 units right of the price's right end.
        eng::RefPtr<eng::Sprite> icon = WidgetStyle::getSprite(money ? kMoneyIconTag : kGoldIconTag,
                                                               money ? "mvmoney.png" : "mvgold.png",
                                                               x + 20 + 0.4f * l->contentSize().width, 115);
        icon->setScale(0.5f);
        p->addChild(icon, 5, money ? kMoneyIconTag : kGoldIconTag);
    };
    // The click handler outlives this call, so it copies money and isTen instead of referring to
    // them.
    auto button = [&](int textId, float x, bool isTen) {
        return WidgetStyle::textButton("btsmall.png", "btsmall_dis.png", text(textId), x, 70,
                                       [this, money, isTen](eng::MenuItem*) { draw(money, isTen); });
    };

    price(single->price, s.singleX);
    eng::RefPtr<eng::MenuItem> singleButton = button(kSingleText, s.singleX, false);
    eng::RefPtr<WidgetLabel> left = WidgetLabel::create("");
    left->setScale(kLabelScale);
    left->setColor(kRed);
    left->setPosition(s.singleX, 30);
    p->addChild(left, 600, money ? kMoneyCountdownTag : kGoldCountdownTag);
    countdowns_[money ? 0 : 1] = left.get();
    price(ten->price, s.tenX);
    return {singleButton, button(kTenText, s.tenX, true)};
}

void OpenHero::showSide(bool money) {
    CharObject* c = player_ ? player_->character.get() : nullptr;
    WidgetLabel* left = countdowns_[money ? 0 : 1];
    if (!c || !left) return;
    const uint32_t due = HeroDraw::freeTime(*c, money);
    // Both sides are compared and subtracted in 64 bits, so a large unsigned due time cannot turn
    // negative or wrap. With now_ at 1000, a due time of 1090 shows a wait of 90, while a due time
    // of exactly 1000 is already free.
    if (static_cast<int64_t>(due) > now_) {
        const int64_t wait = static_cast<int64_t>(due) - now_;
        left->setString(money ? Countdown::hours(wait) : Countdown::minutes(wait));
        return;
    }
    left->setString("");
    // The waiting branch above does not touch the caption; draw puts the normal text and colour
    // back once the free draw is used.
    if (WidgetLabel* l = caption(buttons_[money ? 0 : 2])) {
        l->setString(text(kFreeText));
        l->setColor(kGreen);
    }
}

void OpenHero::updateSecond(float) {
    readTime();
    showSide(true);
    showSide(false);
}

void OpenHero::setEnable(bool on) {
    // The close button sits in the same menu, so switching it off also blocks closing by hand.
    if (menu_) menu_->setEnabled(on);
}

void OpenHero::menuHero1Callback(eng::MenuItem*) { draw(true, false); }
void OpenHero::menuHero1_10Callback(eng::MenuItem*) { draw(true, true); }
void OpenHero::menuHero2Callback(eng::MenuItem*) { draw(false, false); }
void OpenHero::menuHero2_10Callback(eng::MenuItem*) { draw(false, true); }

void OpenHero::draw(bool money, bool ten) {
    CharObject* c = player_ ? player_->character.get() : nullptr;
    // The test of the menu also covers the callbacks above, which call draw directly: once a draw
    // has switched the menu off, another is ignored until setEnable(true).
    if (!c || !delegate_ || (menu_ && !menu_->isEnabled())) return;
    const Side& s = money ? kMoneySide : kGoldSide;
    // The single draw is free while its time is not later than the last tick's clock.
    const bool free = !ten && static_cast<int64_t>(HeroDraw::freeTime(*c, money)) <= now_;
    // The mode must tell exactly what was charged, because the scene passes it to HeroDraw::refund
    // when no hero comes of the draw. A money single draw is kMoneyFree once its time has come and
    // kMoneySingle before; a ten draw is never free.
    const int mode = ten ? s.ten : free ? (money ? DrawMode::kMoneyFree : DrawMode::kGoldFree) : s.single;
    const HeroDraw::Kind* kind = HeroDraw::kind(mode);
    const int purse = money ? c->money : c->gold;
    // A purse equal to the price is enough. This and the two checks below return before anything
    // is changed, so a refusal costs nothing.
    if (!free && purse < kind->price) {
        delegate_->viewDialog(DialogType::kMessage, 0, text(kPoorText), false);
        return;
    }
    // Applies to free draws as well, since their heroes need room too.
    if (delegate_->checkCountHero(kind->room, HeroDraw::kHeroRoom)) {
        delegate_->openMessage(text(kFullText));
        return;
    }
    if (!HeroDraw::canDraw(*player_, mode)) {
        // A catalog without a grade the jar can give: nothing is paid for heroes that cannot come.
        ENG_LOGW("recruit: draw %d refused, the catalog lacks one of its grades", mode);
        delegate_->openMessage(text(kNoGradeText));
        return;
    }
    // Stays off when draw returns; switching the menu on again is left to whoever calls setEnable.
    setEnable(false);
    countdowns_[money ? 0 : 1]->setString("");
    // Must come before the report at the end, because the scene may answer it with a refund, which
    // can only undo a charge already made.
    HeroDraw::charge(*c, mode, now_);
    if (!ten)
        if (WidgetLabel* l = caption(buttons_[money ? 0 : 2])) {
            l->setString(text(kSingleText));
            l->setColor(kWhite);
        }
    // The charge reaches the data file together with the heroes, when the draw result has made them.
    delegate_->actionDelegate(ActionCode::kDisplay, DisplayPart::kPurse);
    // Comes last, so nothing here relies on the popup after the scene has reacted.
    delegate_->actionDelegate(kTag, mode);
}

void OpenHero::menuCloseCallback(eng::MenuItem*) {
    frame_.close(CloseReport::toScene(delegate_, kTag), [this] { setEnable(false); });
}
