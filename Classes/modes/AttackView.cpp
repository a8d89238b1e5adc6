/*
 * Shows one stored duel opponent with its stakes and replaces it when its time runs out or the
 * player pays. setPlayer builds the panel, then either shows the opponent kept in the character or
 * draws one, and a one-second tick goes on comparing timeattack with the clock. New opponents come
 * through beginLoad, which has DuelDraw write into the character, requests a save and lets
 * updateView copy the fields to the widgets. The character record is thus the only source of what
 * is shown. Delegate and services must be set before setPlayer, because it already reads texts and
 * may draw while it builds.
 */
#include "modes/AttackView.h"

#include <algorithm>

#include "base/Log.h"
#include "modes/DuelDraw.h"
#include "shell/codes/ActionCode.h"
#include "shell/root/ActionDelegate.h"
#include "shell/root/GameServices.h"
#include "shell/model/PlayerClass.h"
#include "shell/codes/SaveRequest.h"
#include "widgets/Countdown.h"
#include "widgets/WidgetLabel.h"
#include "widgets/WidgetStyle.h"

namespace {

constexpr const char* kTickKey = "updateSecond";
constexpr const char* kWhiteFont = "fnt_font_white_33.fnt";
// The countdown ends left of the close button.
constexpr float kCountdownRight = 610;
// Left edge of the three stake numbers, which updateView lines up again after each change of text;
// the coin beside the refresh price is placed from it too.
constexpr float kStakeX = 490;

eng::RefPtr<WidgetLabel> whiteLabel(const std::string& text, float scale) {
    eng::RefPtr<WidgetLabel> l = WidgetLabel::create(text, kWhiteFont);
    l->setScale(scale);
    return l;
}

// What a loss takes: "-n", or a plain "0" when it takes nothing.
std::string lossText(int cups) { return cups > 0 ? "-" + std::to_string(cups) : "0"; }

eng::RefPtr<eng::Sprite> picture(const std::string& frame, float x, float y, float scale = 1) {
    eng::RefPtr<eng::Sprite> s = WidgetStyle::getSprite(0, frame, x, y);
    s->setScale(scale);
    return s;
}

}  // namespace

eng::RefPtr<AttackView> AttackView::create() { return eng::makeRef<AttackView>(); }

bool AttackView::init() {
    if (!eng::Sprite::init()) return false;
    frame_.build(this, PanelKind::Large);
    return true;
}

// The scheduled tick captures this, so it has to be dropped before the members go.
AttackView::~AttackView() { unscheduleAll(); }

std::string AttackView::text(int id) const { return textOf(delegate_, id); }

// Null before setPlayer, and also when the player has no open character; callers test for it
// before they read the duel fields.
CharObject* AttackView::character() const { return player_ ? player_->character.get() : nullptr; }

// Clamps the clock to 32 unsigned bits so that now_ compares directly with timeattack. Without
// services the time reads 0, and any non-zero timeattack then counts as still running.
void AttackView::readTime() {
    const int64_t now = services_ ? services_->clock.now() : 0;
    now_ = static_cast<uint32_t>(std::clamp<int64_t>(now, 0, UINT32_MAX));
}

// Returns null before the panel exists and also when the tag belongs to something other than a
// label, so updates simply skip what is not there.
WidgetLabel* AttackView::label(int tag) const {
    return panel() ? dynamic_cast<WidgetLabel*>(panel()->getChildByTag(tag)) : nullptr;
}

// Has to follow setString: the position depends on the label's current width, so a longer text
// would otherwise spread to both sides of its old centre.
void AttackView::placeLeft(int tag, float x) {
    if (WidgetLabel* l = label(tag)) WidgetStyle::placeLeftEdge(*l, x);
}

// With 125 seconds left the time part reads 02:05. The temporary strings live until the full
// expression ends, so the c_str() pointers stay valid while the line is formatted.
std::string AttackView::countdownText(int64_t left) const {
    return WidgetStyle::line("%s: %s", text(kCountdownText).c_str(), Countdown::minutes(left).c_str());
}

void AttackView::setPlayer(PlayerClass* player) {
    // buttonMenu_ doubles as the mark that the popup is built. A second call would add every child
    // and the tick again, so it is refused and the first player stays.
    if (buttonMenu_) {
        ENG_LOGW("duel: already built");
        return;
    }
    player_ = player;
    eng::Sprite* panel = frame_.panel();
    panel->addChild(picture("formviewct.png", 490, 234), 0);
    eng::Vec2 titleAt{100, 420};
    frame_.addTitle(text(kTitleText), &titleAt, 100);

    eng::RefPtr<WidgetLabel> price = WidgetLabel::create(std::to_string(DuelDraw::kRefreshPrice));
    price->setScale(0.8f);
    // On the refresh button's upper half, within its face.
    price->setPosition(470, 58);
    panel->addChild(price, 600, kPriceTag);
    // The price is centred at 470, so this puts the coin's centre 20 past the price's right edge
    // at any width: a price 30 wide ends at 485 and the coin sits at 505.
    panel->addChild(picture("mvmoney.png", kStakeX + price->scaledWidth() / 2, 53, 0.5f), 600);

    eng::RefPtr<eng::MenuItem> refresh = WidgetStyle::textButton(
        "btsmall.png", "", text(kRefreshText), 480, 40, [this](eng::MenuItem* s) { menuRefreshCallback(s); });
    // The price sits on the button's upper half; its caption goes lower.
    if (eng::Node* caption = refresh->getChildByTag(WidgetStyle::kCaptionTag)) caption->setPosition(60, 25);
    eng::RefPtr<eng::MenuItem> attack = WidgetStyle::textButton(
        "btsmall.png", "", text(kAttackText), 610, 40, [this](eng::MenuItem* s) { menuAttackCallback(s); });
    eng::Vec2 closeAt{650, 391};
    eng::RefPtr<eng::MenuItem> close = frame_.makeCloseButton([this](eng::MenuItem* s) { menuCloseCallback(s); }, &closeAt);
    // These are plain pointers for the accessors; the menu made below keeps the buttons alive
    // after the local references end.
    refresh_ = refresh.get();
    attack_ = attack.get();
    close_ = close.get();
    buttonMenu_ = frame_.addMenu({refresh, attack, close}, kButtonMenuTag, 5);

    // Must come before the first updateView or beginLoad, since it creates the labels and the hero
    // buttons that they fill.
    iniView();

    eng::RefPtr<WidgetLabel> countdown = WidgetLabel::create("");
    countdown->setScale(0.8f);
    countdown->setColor({255, 0, 0});
    countdown->setPosition(kCountdownRight, 390);
    panel->addChild(countdown, 0, kCountdownTag);

    readTime();
    CharObject* c = character();
    // The comparison is strict: with timeattack 1180 the kept opponent is shown at 1179 with one
    // second left, and at 1180 a new one is drawn. updateSecond uses the same test.
    if (c && c->timeattack > now_) {
        showCountdown();
        updateView();
    } else {
        beginLoad();
    }
    schedule(kTickKey, 1.0, [this](float) { updateSecond(); });
    frame_.open();
}

// Lays out the card with placeholder values only; updateView supplies the real ones. Labels that
// change later get a tag so that label() can find them, while fixed captions and pictures need
// none.
void AttackView::iniView() {
    eng::Sprite* panel = frame_.panel();
    panel->addChild(picture("mvitemvong0.png", 60, 60), 0);
    eng::RefPtr<WidgetLabel> level = whiteLabel("1", 1);
    level->setPosition(60, 60);
    panel->addChild(level, 600, kLevelTag);
    panel->addChild(WidgetStyle::leftLabel("", 100, 90), 100, kNameTag);
    panel->addChild(picture("mvthecup.png", 120, 40), 0);
    eng::RefPtr<WidgetLabel> cups = whiteLabel("0", 0.8f);
    cups->setPosition(150, 40);
    panel->addChild(cups, 100, kCupsTag);
    panel->addChild(WidgetStyle::getSprite(kMedalTag, "huychuong1.png", 360, 200), 100, kMedalTag);

    panel->addChild(WidgetStyle::leftLabel(text(kWinText), 440, 280), 100);
    panel->addChild(picture("mvthecup.png", 460, 240, 0.8f), 0);
    eng::RefPtr<WidgetLabel> win = whiteLabel("+0", 0.8f);
    win->setColor({0, 255, 0});
    win->setPosition(kStakeX, 240);
    panel->addChild(win, 100, kWinTag);
    panel->addChild(picture("mvgold.png", 460, 200, 0.8f), 0);
    eng::RefPtr<WidgetLabel> gold = whiteLabel("0", 0.8f);
    gold->setPosition(kStakeX, 200);
    panel->addChild(gold, 100, kGoldTag);
    panel->addChild(WidgetStyle::leftLabel(text(kLoseText), 440, 170), 100);
    panel->addChild(picture("mvthecup.png", 460, 130, 0.8f), 0);
    eng::RefPtr<WidgetLabel> lose = whiteLabel(lossText(0), 0.8f);
    lose->setColor({255, 0, 0});
    lose->setPosition(kStakeX, 130);
    panel->addChild(lose, 100, kLoseTag);

    std::vector<eng::RefPtr<eng::MenuItem>> items;
    // Five locked buttons stand 65 apart, with centres from 350 to 610. Their order in heroes_ is
    // the slot order, which updateView relies on when it pairs them with atkhero1 to atkhero5.
    for (int i = 0; i < 5; ++i) {
        eng::RefPtr<ControlObject> b = ControlObject::create();
        b->setPro(i, "mvitem0.png", "mvitem0.png", nullptr, [this](eng::MenuItem* s) { menuHeroCallback(s); },
                  65.0f * i + 350, 330);
        b->setContentSize({60, 60});
        b->setAnchorPoint({0.5f, 0.5f});
        b->setDisabledImage(eng::Sprite::create("mvitem0.png"));
        b->setEnabled(false);
        eng::RefPtr<eng::Sprite> icon = eng::Sprite::create("mvitemlock.png");
        icon->setPosition(30, 30);
        b->addChild(icon, -5, 10);
        b->icon = icon.get();
        eng::RefPtr<WidgetLabel> lv = WidgetStyle::rightLabel("", 50, 20);
        b->addChild(lv, 100, 1);
        b->label = lv.get();
        heroes_.push_back(b);
        items.push_back(b);
    }
    heroMenu_ = frame_.addMenu(items, kHeroMenuTag, 100);
}

// Draws and stores a new opponent, whether for an expired timer or a paid refresh. Without a
// character or services nothing changes, and the card keeps what it showed.
void AttackView::beginLoad() {
    CharObject* c = character();
    if (!c || !services_) {
        ENG_LOGW("duel: no character or no services; no opponent drawn");
        return;
    }
    // The clock is read again here so that the draw is stamped with the present time, not with
    // that of the last tick.
    readTime();
    DuelDraw(*player_, services_->random).draw(*c, now_);
    if (delegate_) delegate_->actionDelegate(SaveRequest::kCharacters, 0);
    // The old countdown no longer applies; the next tick writes the new one.
    if (WidgetLabel* l = label(kCountdownTag)) l->setString("");
    updateView();
}

// Copies the stored opponent to the card and can be repeated at any time, as it only reads the
// character. Texts are set first and aligned afterwards, because alignment needs the new width.
void AttackView::updateView() {
    const CharObject* c = character();
    if (!c) return;
    const int ids[5] = {c->atkhero1, c->atkhero2, c->atkhero3, c->atkhero4, c->atkhero5};
    const int lvs[5] = {c->atkherolv1, c->atkherolv2, c->atkherolv3, c->atkherolv4, c->atkherolv5};
    int first = 0;
    for (size_t i = 0; i < heroes_.size(); ++i) {
        ControlObject& b = *heroes_[i];
        b.id = ids[i];
        b.value = lvs[i];
        // An id of 0 or less is an empty slot. An id that the catalog does not know is treated the
        // same way: locked, without a level and not tappable.
        const HeroObjectOpen* entry = ids[i] > 0 ? player_->heroCatalog.find(ids[i]) : nullptr;
        if (entry) {
            // The clamp keeps the frame name within mvitem0 to mvitem7; a star of 9 uses
            // mvitem7.png.
            b.setNormal("mvitem" + std::to_string(std::clamp(entry->star, 0, 7)) + ".png");
            b.setIcon("heroicon" + std::to_string(ids[i]) + ".png");
            b.label->setString(std::to_string(lvs[i]));
            b.setEnabled(true);
            // Remembers the leftmost known hero for the large animation: ids 0, 12, 7 show hero
            // 12.
            if (first == 0) first = ids[i];
        } else {
            b.setNormal("mvitem0.png");
            b.setIcon("mvitemlock.png");
            b.label->setString("");
            b.setEnabled(false);
        }
        b.label->setPosition(50, 20);  // right-anchored
    }
    // An opponent without a single known hero shows none rather than the last one's.
    if (first != 0) showHeroAnimation(first);
    else panel()->removeChildByTag(kHeroAnimationTag, true);

    if (WidgetLabel* l = label(kLevelTag)) l->setString(std::to_string(c->atklv));
    if (WidgetLabel* l = label(kNameTag)) l->setString(DuelDraw::nameOf(*player_, *c, text(kNoNameText)));
    placeLeft(kNameTag, 100);
    if (WidgetLabel* l = label(kCupsTag)) l->setString(std::to_string(c->atkcup));
    placeLeft(kCupsTag, 150);
    if (auto* medal = dynamic_cast<eng::Sprite*>(panel()->getChildByTag(kMedalTag)))
        medal->setSpriteFrame("huychuong" + std::to_string(CharObject::medalTierOf(c->atkcup)) + ".png");
    const struct {
        int tag;
        std::string value;
    } stakes[] = {{kWinTag, "+" + std::to_string(c->atkcupwin)},
                  {kGoldTag, std::to_string(c->atkgold)},
                  {kLoseTag, lossText(c->atkcuplose)}};
    for (const auto& s : stakes) {
        if (WidgetLabel* l = label(s.tag)) l->setString(s.value);
        placeLeft(s.tag, kStakeX);
    }
}

// The previous animation goes first, so a hero for which the delegate returns none leaves the
// place empty instead of showing the wrong hero.
void AttackView::showHeroAnimation(int heroId) {
    panel()->removeChildByTag(kHeroAnimationTag, true);
    eng::Node* animation = delegate_ ? delegate_->getAnimationDelegate(0, heroId, 150, 140) : nullptr;
    if (!animation) return;
    animation->setScale(0.5f);
    panel()->addChild(animation, 10, kHeroAnimationTag);
}

void AttackView::showCountdown() {
    const CharObject* c = character();
    WidgetLabel* l = label(kCountdownTag);
    if (!c || !l) return;
    // Widened before the subtraction, because a difference of unsigned values would wrap instead
    // of going negative.
    l->setString(countdownText(static_cast<int64_t>(c->timeattack) - now_));
    // The label is centred, so half its width is taken off to hold the right edge at 610: a text
    // 100 wide is placed at 560.
    l->setPosition(kCountdownRight - l->scaledWidth() / 2, 390);
}

void AttackView::updateSecond() {
    readTime();
    const CharObject* c = character();
    if (!c) return;
    if (c->timeattack > now_) showCountdown();
    else beginLoad();
}

void AttackView::setEnable(bool on) {
    if (buttonMenu_) buttonMenu_->setEnabled(on);
    if (heroMenu_) heroMenu_->setEnabled(on);
}

void AttackView::menuRefreshCallback(eng::MenuItem*) {
    const CharObject* c = character();
    if (!c || !delegate_) return;
    // The buttons stay off while the dialog is open. In this class only sendRefreshOk switches
    // them on again, so any other end of the dialog needs setEnable(true) from outside.
    setEnable(false);
    if (c->money >= DuelDraw::kRefreshPrice) {
        const std::string ask = WidgetStyle::line("%s %d %s", text(kSpendText).c_str(), DuelDraw::kRefreshPrice,
                                                  text(kAskRefreshText).c_str());
        delegate_->viewDialog(kTag, 0, ask.c_str(), true);
    } else {
        delegate_->viewDialog(kTag, 0, text(kPoorText).c_str(), false);
    }
}

void AttackView::sendRefreshOk() {
    CharObject* c = character();
    if (!c) return;
    // Tested again: the money may have gone while the question was open.
    if (c->money < DuelDraw::kRefreshPrice) {
        if (delegate_) delegate_->openMessage(text(kPoorText).c_str());
        setEnable(true);
        return;
    }
    // Paid before beginLoad, so the save requested there covers both the lower purse and the new
    // opponent.
    c->money -= DuelDraw::kRefreshPrice;
    if (delegate_) delegate_->actionDelegate(ActionCode::kDisplay, DisplayPart::kPurse);
    beginLoad();
    setEnable(true);
}

// A tap during the closing is ignored, so that one popup does not report both an attack and a
// close. Nothing may touch members after the report, as the popup may be gone by then.
void AttackView::menuAttackCallback(eng::MenuItem*) {
    if (frame_.isClosing()) return;
    setEnable(false);
    // The city removes this popup while handling the report.
    if (delegate_) delegate_->actionDelegate(kTag, 1);
}

// The button's id is the hero id set by updateView. The tapped hero's animation stays until
// another tap or the next updateView, which returns to the leftmost hero.
void AttackView::menuHeroCallback(eng::MenuItem* sender) {
    auto* b = dynamic_cast<ControlObject*>(sender);
    if (!b || !player_) return;
    const HeroObjectOpen* entry = player_->heroCatalog.find(b->id);
    if (!entry) return;
    if (delegate_) delegate_->openMessage(entry->name.c_str());
    showHeroAnimation(entry->id);
}

void AttackView::menuCloseCallback(eng::MenuItem*) {
    frame_.close(CloseReport::toScene(delegate_, kTag), [this] { setEnable(false); });
}
