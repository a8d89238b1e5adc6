/*
 * Draws the open character's figures, opens popups and questions over them, and passes their
 * answers to handlers found in the route table. After init come setDelegate and setPlayer; the
 * latter builds the display once and starts the one-second timer. Opening something can lock the
 * menus through setEnable(false), and the step that ends it must unlock them or leave the scene.
 * Rewards are written to the character first, then shown and saved through actionDelegate. Since a
 * handler may remove a popup or the city itself, calls out are made with a counted reference held.
 */
#include "city/city.h"

#include <algorithm>
#include <cstdio>

#include "anim/Armature.h"
#include "base/Log.h"
#include "scene/Label.h"
#include "scene/ParticleRain.h"
#include "scene/RepeatForever.h"
#include "scene/ScaleTo.h"
#include "scene/Sequence.h"
#include "scene/Touch.h"
#include "shell/codes/ActionCode.h"
#include "shell/codes/DialogType.h"
#include "shell/root/GameplayDelegate.h"
#include "shell/codes/ItemAction.h"
#include "shell/codes/ItemViewCode.h"
#include "shell/codes/PanelCode.h"
#include "shell/root/PlatformDoor.h"
#include "shell/model/PlayerClass.h"
#include "shell/codes/PopupTag.h"
#include "shell/model/Saturating.h"
#include "shell/codes/SaveRequest.h"
#include "shell/codes/SkillAction.h"
#include "widgets/BackKey.h"
#include "widgets/ControlObject.h"
#include "widgets/ItemView.h"
#include "widgets/OpenDialog.h"
#include "widgets/RuneClass.h"
#include "widgets/SkillView.h"

namespace {

constexpr const char* kWhiteFont = "fnt_font_white_33.fnt";
constexpr const char* kButtonFont = "font_inapp_button.fnt";

eng::RefPtr<eng::Label> makeLabel(const std::string& text, const char* font, float scale) {
    eng::RefPtr<eng::Label> l = eng::Label::create(text, font);
    l->setAnchorPoint({0.5f, 0.5f});
    l->setScale(scale);
    return l;
}

std::string number(int n) { return std::to_string(n); }

}  // namespace

eng::RefPtr<city> city::create(const GameServices& services, const RouteTable& routes) {
    return eng::makeRef<city>(services, routes);
}

bool city::init(const GameServices& services, const RouteTable& routes) {
    if (!GameLayer::init()) return false;
    // The services are kept by address and must outlive the scene, while the route table is
    // copied.
    services_ = &services;
    routes_ = routes;
    addChild(getSprite(kBackgroundTag, "mapbg0.png", 400, 240), 0, kBackgroundTag);
    setKeyboardEnabled(true);
    return true;
}

city::~city() {
    // The timer and the input stop before the children go, so no callback can reach a button that
    // is being torn down.
    unscheduleAll();
    setTouchEnabled(false);
    setKeyboardEnabled(false);
    stands_.clear();
    removeAllChildren(true);
}

void city::setDelegate(GameplayDelegate* delegate) { delegate_ = delegate; }

CharObject* city::character() const { return player_ ? player_->character.get() : nullptr; }

uint32_t city::readTime() {
    int64_t t = services_ ? services_->clock.now() : 0;
    // A negative clock counts as 0. Cast directly, -1 would become 4294967295 and make the waits
    // compared with now_ look finished.
    now_ = t < 0 ? 0 : static_cast<uint32_t>(t);
    return now_;
}

void city::sound(const char* file) {
    if (delegate_) delegate_->openSound(file);
}

void city::placeByLeftEdge(eng::Node* label, float x) {
    // The label is anchored at its centre, so half its drawn width is added: width 100 at scale
    // 0.8 with x 45 puts the centre at 85. Text and scale must be set before the call; y is kept.
    label->setPosition(label->contentSize().width * label->scaleX() / 2 + x, label->position().y);
}

void city::setPlayer(PlayerClass* player) {
    if (built_) {
        ENG_LOGW("city: the scene is already built");
        return;
    }
    player_ = player;
    // built_ is still false when this returns, so setPlayer can be called again once a character
    // is open.
    if (!character()) {
        ENG_LOGE("city: no character is open; the city shows nothing");
        return;
    }
    built_ = true;
    buildDisplay();
    // Timers are cleared first so that just one updateSecond runs.
    unscheduleAll();
    schedule("updateSecond", 1.0, [this](float dt) { updateSecond(dt); });
    setEnable(true);
}

void city::buildDisplay() {
    // The character is dereferenced unchecked; setPlayer has tested it before calling.
    CharObject& c = *character();

    eng::RefPtr<eng::Sprite> caption = getSprite(0, "mvlucchientext.png", 45, 410);
    caption->setScale(0.8f);
    addChild(caption, 100, 0);
    eng::RefPtr<eng::Label> power = makeLabel(number(c.lc), kWhiteFont, 1);
    power->setPosition(0, 407);
    placeByLeftEdge(power.get(), 70);
    addChild(power, 110, kPowerTag);

    struct Purse {
        const char* icon;
        float x;
        int value;
        int tag;
    };
    // Money and gold carry tags by which setModel finds their labels later; the cup label has none
    // and keeps the value drawn here.
    for (const Purse& p : {Purse{"mvmoney.png", 345, c.money, kMoneyTag}, Purse{"mvgold.png", 515, c.gold, kGoldTag},
                           Purse{"mvthecup.png", 175, c.thecup, eng::Node::kNoTag}}) {
        eng::RefPtr<eng::Sprite> icon = getSprite(0, p.icon, p.x, 455);
        icon->setScale(0.72f);
        addChild(icon, 100, 0);
        addChild(getSprite(0, "mvmoneyct.png", p.x + 55, 455), 50, 0);
        eng::RefPtr<eng::Label> label = makeLabel(number(p.value), kWhiteFont, 0.5f);
        label->setPosition(p.x + 55, 455);
        addChild(label, 110, p.tag);
    }

    eng::RefPtr<eng::Label> name = makeLabel(c.name, kButtonFont, 0.8f);
    name->setColor({255, 114, 0});
    name->setPosition(0, 467);
    placeByLeftEdge(name.get(), 45);
    addChild(name, 110, kNameTag);
    addChild(getSprite(0, "mvlevelct.png", 350, 455), 0, 0);
    // The scale follows the digit count so that the number fits its badge: 9 is drawn at 1.0, 10
    // to 99 at 0.8, and 100 or more at 0.5.
    eng::RefPtr<eng::Label> level = makeLabel(number(c.lv), kWhiteFont, c.lv <= 9 ? 1.0f : c.lv <= 99 ? 0.8f : 0.5f);
    level->setColor({0, 156, 255});
    level->setPosition(25, 455);
    addChild(level, 250, kLevelTag);

    eng::RefPtr<RuneClass> gauge = RuneClass::create();
    gauge->setPro(0, "mvtimect.png", "mvtime.png", "mvtime_dis.png", 90, 14, 90, 440, 1);
    // With exp 150 and need 400 the percentage below is 15000 / 400, cut to 37. The product is
    // formed in long long because exp times 100 leaves the int range above 21474836. The gauge
    // gets a maximum of at least 1.
    int need = getExp(c.lv);
    gauge->setMax(need > 0 ? need : 1);
    gauge->setValue(c.exp);
    addChild(gauge, 0);
    gauge_ = gauge.get();
    // A broken experience curve (0 or less) shows 0 rather than dividing by it.
    long long percent = need > 0 ? static_cast<long long>(c.exp) * 100 / need : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%lld%c", percent, '%');
    eng::RefPtr<eng::Label> pct = makeLabel(text, kWhiteFont, 0.4f);
    pct->setPosition(90, 440);
    addChild(pct, 0);

    // The clock is read once here, and the video, share and invite checks below compare with that
    // same moment.
    readTime();
    std::vector<eng::RefPtr<eng::MenuItem>> items;
    items.push_back(displayButton("btadd.png", 465, 455, &city::menuNaptheCallback));
    items.push_back(displayButton("btadd.png", 635, 455, &city::menuSilverCallback));
    items.push_back(displayButton("btadd.png", 295, 455, &city::cityCupCallback));
    items.push_back(displayButton("btmenu.png", 60, 60, &city::menuMenuCallback));
    eng::RefPtr<eng::MenuItem> adventure = displayButton("btoption1.png", 735, 50, &city::menuMenuAtkCallback);
    // Swells to 1.05 and shrinks to 0.95 in 0.55 seconds each, so one pulse takes 1.1 seconds.
    adventure->runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::ScaleTo::create(0.55, 1.05f), eng::ScaleTo::create(0.55, 0.95f)})));
    items.push_back(adventure);
    eng::RefPtr<eng::MenuItem> topUp = displayButton("btoption0.png", 750, 380, &city::menuNaptheCallback);
    addGlow(topUp.get());
    items.push_back(topUp);
    eng::RefPtr<eng::MenuItem> video = displayButton("btoption17.png", 750, 290, &city::cityVideoCallback);
    // The button is made even while its wait runs, hidden and disabled, so that updateSecond has
    // something to bring back.
    video_ = video.get();
    if (now_ >= c.timevideo) {
        addGlow(video_);
    } else {
        video_->setEnabled(false);
        video_->setVisible(false);
    }
    items.push_back(video);
    // The item exists only while no gift code has been used, so giftcode_ may stay null and
    // dropGiftcodeButton tests for that.
    if (!c.isgiftcode) {
        eng::RefPtr<eng::MenuItem> gift = displayButton("btoption12.png", 750, 200, &city::cityGiftcodeCallback);
        addGlow(gift.get());
        giftcode_ = gift.get();
        items.push_back(gift);
    }
    eng::RefPtr<eng::MenuItem> share = displayButton("btoptiontab1.png", 60, 325, &city::menuFacebookShareCallback);
    addRewardFace(share.get(), kShareTabText, c.issharefirst, 50);
    share_ = share.get();
    // Share and invite tabs are hidden while their time lies ahead. updateSecond watches the video
    // button alone, so a hidden tab returns when the display is next built.
    if (c.timeshare > now_) {
        share_->setEnabled(false);
        share_->setVisible(false);
    }
    items.push_back(share);
    eng::RefPtr<eng::MenuItem> invite = displayButton("btoptiontab1.png", 160, 325, &city::menuFacebookInviteCallback);
    addRewardFace(invite.get(), kInviteTabText, c.isinvitefirst, 47.5f);
    invite_ = invite.get();
    if (c.timeinvite > now_) {
        invite_->setEnabled(false);
        invite_->setVisible(false);
    }
    items.push_back(invite);
    // Despite its close picture this button opens the settings popup; leaving the city goes
    // through cityCloseCallback.
    items.push_back(displayButton("close.png", 754, 454, &city::citySoundCallback));
    eng::RefPtr<eng::Menu> menu = eng::Menu::create(items);
    menu->setPosition(0, 0);
    addChild(menu, 200, kDisplayMenuTag);
    displayMenu_ = menu.get();

    for (float x : {550.0f, 250.0f}) {
        eng::RefPtr<eng::Node> idle = getAnimation(1, 3, x, 0);
        // The idle figures loop one move instead of the skill-then-stand start.
        playOnly(idle.get(), kIdleMove);
        addChild(idle, 40);
    }
    eng::RefPtr<eng::ParticleRain> rain = eng::ParticleRain::create(kRainSeed);
    addChild(rain, 300);

    // The stands must exist before updateHero, which fills the ones in the list and creates none.
    iniHero();
    updateHero();
}

// The member pointer is captured by value and called on this city; the items sit in the city's own
// menu, so the bare this in the closure stays valid for their taps.
eng::RefPtr<eng::MenuItem> city::displayButton(const char* frame, float x, float y,
                                               void (city::*op)(eng::MenuItem*)) {
    eng::RefPtr<eng::MenuItem> item =
        eng::MenuItem::createWithFrames(frame, "", "", [this, op](eng::MenuItem* sender) { (this->*op)(sender); });
    item->setPosition(x, y);
    return item;
}

void city::addRewardFace(eng::MenuItem* tab, int textId, bool first, float labelX) {
    eng::RefPtr<eng::Label> caption = makeLabel(getText(textId), kButtonFont, 0.7f);
    caption->setPosition(50, 20);
    tab->addChild(caption, 100);
    // These are the sums updateFacebook pays, 50 the first time and 10 afterwards; change both
    // places together.
    eng::RefPtr<eng::Label> reward = makeLabel(first ? "+50" : "+10", kWhiteFont, 0.8f);
    reward->setPosition(labelX, 95);
    tab->addChild(reward, 5, kRewardLabelTag);
    tab->addChild(getSprite(0, "mvmoney.png", 50, 60), 5, 0);
}

void city::addGlow(eng::MenuItem* button) {
    // A button that already has a glow is left alone, so repeated calls do not stack effects.
    if (!button || button->getChildByTag(kGlowTag)) return;
    eng::RefPtr<eng::Armature> glow = eng::Armature::create("guangquan");
    glow->setScale(0.8f);
    glow->setPosition(30, 30);
    glow->playWithIndex(0);
    button->addChild(glow, 15, kGlowTag);
}

void city::clearGlow(eng::MenuItem* button) {
    if (!button) return;
    for (int tag : {15, 20, 25}) button->removeChildByTag(tag, true);
}

void city::setEnable(bool on) {
    // The back key stays on: with a popup open it closes the popup.
    enabled_ = on;
    if (displayMenu_) displayMenu_->setEnabled(on);
    if (standMenu_) standMenu_->setEnabled(on);
}

// Redraws one part from the character and changes nothing in the model. A missing label or an
// unknown part is skipped, so the call does no harm before the display is built.
void city::setModel(int part) {
    CharObject* c = character();
    if (!c) return;
    auto label = [this](int tag) { return dynamic_cast<eng::Label*>(getChildByTag(tag)); };
    switch (part) {
    case DisplayPart::kPurse:
        if (auto* l = label(kMoneyTag)) l->setString(number(c->money));
        if (auto* l = label(kGoldTag)) l->setString(number(c->gold));
        break;
    case DisplayPart::kLevel:
        if (auto* l = label(kLevelTag)) l->setString(number(c->lv));
        break;
    case DisplayPart::kName:
        if (auto* l = label(kNameTag)) {
            l->setString(c->name);
            // Placed as when built, by its left edge beside the level badge,
            // so a renamed name stays clear of the cups on its right.
            placeByLeftEdge(l, 45);
        }
        break;
    case DisplayPart::kPower:
        if (auto* l = label(kPowerTag)) {
            l->setString(number(c->lc));
            // A new number changes the label's width, so its centre is worked out again to keep
            // the left edge at 70.
            placeByLeftEdge(l, 70);
        }
        break;
    default:
        break;
    }
}

void city::iniHero() {
    stands_.clear();
    std::vector<eng::RefPtr<eng::MenuItem>> items;
    for (int i = 0; i < kStandCount; ++i) {
        eng::RefPtr<ControlObject> stand = ControlObject::create();
        // Rows of three, the next row shifted right by 80 and down by 45: stand 0 is at (300,
        // 200), and stand 4, second in the second row, at (540, 155).
        float x = static_cast<float>((i % 3) * 160 + (i / 3) * 80 + 300);
        float y = static_cast<float>(200 - (i / 3) * 45);
        stand->setPro(i, "mvherostand.png", "mvherostand.png", nullptr,
                      [this](eng::MenuItem* sender) { menuPlaceItemCallback(sender); }, x, y);
        stand->setDisabledImage(eng::Sprite::create("mvherostand_dis.png"));
        stand->setContentSize({80, 80});
        stand->setAnchorPoint({0.5f, 0.5f});
        stand->setScale(0.8f);
        stand->kind = i;
        stand->id = 0;
        stand->setEnabled(false);
        stands_.push_back(stand);
    }
    eng::RefPtr<eng::Menu> menu = eng::Menu::create();
    // The lower a stand, the higher its z: y 200 gives 100 and y 155 gives 145, so the front row
    // covers the one behind.
    for (const auto& stand : stands_) menu->addChild(stand, static_cast<int>(300 - stand->position().y), stand->tag());
    menu->setPosition(0, 0);
    // The old menu goes before the new one takes its tag; afterwards the removal by tag could hit
    // the wrong menu.
    if (standMenu_) removeChildByTag(kStandMenuTag, true);
    addChild(menu, 250, kStandMenuTag);
    standMenu_ = menu.get();
}

void city::updateHero() {
    for (const auto& stand : stands_) {
        // All stands are emptied first, so a hero who has left the line-up does not linger and a
        // repeated call adds no second figure.
        stand->id = 0;
        stand->value = 0;
        stand->filled = false;
        stand->setEnabled(false);
        stand->removeChildByTag(kStandHeroTag, true);
    }
    if (!player_) return;
    size_t next = 0;
    for (const auto& hero : player_->heroes) {
        if (next >= stands_.size()) break;
        // Heroes without a positive status use up no stand: statuses 1, 0, 2 put the first hero on
        // stand 0 and the third on stand 1. Those beyond the last stand are not shown.
        if (!hero || hero->status <= 0) continue;
        ControlObject* stand = stands_[next++].get();
        // id picks the figure and marks the stand as taken, 0 meaning empty; value keeps the idrd
        // that openHero needs.
        stand->id = hero->id;
        stand->value = hero->idrd;
        stand->filled = true;
        stand->setEnabled(true);
        eng::RefPtr<eng::Node> body = getAnimation(0, hero->id, 40, 40);
        body->setScale(0.5f);
        stand->addChild(body, 90, kStandHeroTag);
    }
}

void city::updateSecond(float) {
    readTime();
    CharObject* c = character();
    if (!c || !video_) return;
    // The item's own enabled flag tells whether the wait has been handled. setEnable switches the
    // whole menu instead, so locking the city does not disturb this test, and the button is shown
    // once per wait.
    if (!video_->isEnabled() && now_ >= c->timevideo) {
        video_->setEnabled(true);
        video_->setVisible(true);
        addGlow(video_);
    }
}

void city::updateRechage(int value) {
    // The purse is redrawn whether or not the store is open; the store's own hook runs only when
    // its popup is there.
    actionDelegate(ActionCode::kDisplay, DisplayPart::kPurse);
    if (eng::Node* store = getChildByTag(PopupTag::kStore))
        if (const PopupRow* row = routes_.popup(PopupTag::kStore); row && row->recharge) row->recharge(store, value);
}

void city::updateFacebook(int kind) {
    CharObject* c = character();
    // Kind 1 is the share and kind 2 the invite; another value pays nothing.
    if (!c || (kind != 1 && kind != 2)) return;
    eng::MenuItem* tab = kind == 1 ? share_ : invite_;
    if (tab) {
        tab->setEnabled(false);
        tab->setVisible(false);
    }
    readTime();
    // This is a reference into the character, so clearing it below records that the larger reward
    // has been paid.
    bool& first = kind == 1 ? c->issharefirst : c->isinvitefirst;
    if (kind == 1) {
        float r = services_ ? services_->random.uniform() : 0.0f;
        // The random part stretches the wait: r = 0.5 gives one and a half times kShareWait.
        // Without services r is 0 and the plain wait remains.
        c->timeshare = now_ + static_cast<uint32_t>(static_cast<float>(kShareWait) + r * kShareWait);
    } else {
        c->timeinvite = now_ + kInviteWait;
    }
    if (first) {
        // The sum is made with a saturating add limited by sat::kAmount, so a full purse does not
        // wrap round.
        c->money = sat::add(c->money, 50, sat::kAmount);
        first = false;
        if (tab)
            if (auto* l = dynamic_cast<eng::Label*>(tab->getChildByTag(kRewardLabelTag))) l->setString("+10");
    } else {
        c->money = sat::add(c->money, 10, sat::kAmount);
    }
    // Display and save come after the time, the flag and the money are set, so the saved record
    // holds all three together.
    actionDelegate(ActionCode::kDisplay, DisplayPart::kPurse);
    actionDelegate(SaveRequest::kCharacters, 0);
}

// ---- openers ----

bool city::openPopup(int tag, const PopupArgs& args, bool click, bool disable) {
    // Without a row or a maker this returns before the lock and the sound, leaving the city as it
    // was.
    const PopupRow* row = routes_.popup(tag);
    if (!row || !row->make) {
        ENG_LOGI("city: popup %d is not part of this build; nothing opened", tag);
        return false;
    }
    if (disable) setEnable(false);
    if (click) sound(kClick);
    // The popup is made before an old one with the same tag is removed, so a failed make does not
    // take away what is open.
    eng::RefPtr<eng::Node> popup = row->make(*this, args);
    if (!popup) {
        ENG_LOGE("city: popup %d could not be made", tag);
        // Nothing opened, so nothing would ever turn the city on again.
        if (disable) setEnable(true);
        return false;
    }
    // One popup per tag: lookups by tag would otherwise find an older copy.
    removeChildByTag(tag, true);
    addChild(popup, row->z, tag);
    return true;
}

void city::removePopup(int tag) {
    eng::Node* popup = getChildByTag(tag);
    if (!popup) return;
    // The reference keeps the popup alive through its removing hook, which runs while the popup is
    // still a child of the city.
    eng::RefPtr<eng::Node> keep(popup);
    if (const PopupRow* row = routes_.popup(tag); row && row->removing) row->removing(popup);
    removeChild(popup, true);
}

bool city::callPopup(int tag, int value) {
    eng::Node* popup = getChildByTag(tag);
    const PopupRow* row = routes_.popup(tag);
    // False means that nothing was called: the popup is closed, or its row has no call hook.
    if (!popup || !row || !row->call) return false;
    row->call(popup, value);
    return true;
}

void city::closeStep(int tag, int value, const std::function<bool(PopupHost&)>& next) {
    eng::RefPtr<city> keep(this);
    removePopup(tag);
    // A value of 0 is a plain close. Otherwise next must return true when it has taken over, for
    // instance by opening the next popup, and the city then keeps the state it has; false falls
    // through to the unlock.
    if (value != 0 && next && next(*this)) return;
    // Nothing followed: the city must not stay locked without a popup.
    setEnable(true);
}

bool city::startBattle(int mode, int target) {
    if (!player_ || !delegate_) return false;
    // The choice travels in the model, since beginPlay passes on nothing but scene numbers; it
    // must be stored before that call.
    player_->battleMode = mode;
    player_->battleTarget = target;
    beginPlay();
    return true;
}

void city::dropGiftcodeButton() {
    if (!giftcode_) return;
    // The item is hidden and kept in the menu, so giftcode_ stays a valid pointer and a second
    // call is harmless.
    giftcode_->removeAllChildren(true);
    giftcode_->setEnabled(false);
    giftcode_->setVisible(false);
}

void city::menuNaptheCallback(eng::MenuItem*) { openPopup(PopupTag::kStore); }
void city::menuSilverCallback(eng::MenuItem*) { openPopup(PopupTag::kBuySilver); }
void city::cityCupCallback(eng::MenuItem*) { openPopup(PopupTag::kMedals); }
void city::citySoundCallback(eng::MenuItem*) { openPopup(PopupTag::kSettings); }
void city::menuMenuCallback(eng::MenuItem*) { openPopup(PopupTag::kPanel, PopupArgs{PanelLayout::kTown}); }
void city::menuMenuAtkCallback(eng::MenuItem*) { openPopup(PopupTag::kPanel, PopupArgs{PanelLayout::kAdventure}); }
void city::cityGiftcodeCallback(eng::MenuItem*) { openPopup(PopupTag::kGiftCode); }

// The click is off because menuPlaceItemCallback has already played it; the city is locked while
// the hero screen opens.
void city::openHero(int idrd) { openPopup(PopupTag::kHeroScreen, PopupArgs{idrd}, false, true); }

void city::menuPlaceItemCallback(eng::MenuItem* sender) {
    auto* stand = dynamic_cast<ControlObject*>(sender);
    if (!stand || stand->id == 0) return;
    sound(kClick);
    openHero(stand->value);
}

bool city::leaveFor(int model) {
    if (!delegate_) return false;
    if (!delegate_->hasModel(model)) {
        // Leaving for a scene that is not there would leave an empty window.
        ENG_LOGI("city: model %d is not part of this build; the city stays", model);
        return false;
    }
    // The lock comes after the checks, so a refused move leaves the menus usable. The next scene
    // is added before this one is removed.
    setEnable(false);
    delegate_->addModel(model, kModel);
    delegate_->removeModel(kModel, false, true);
    return true;
}

void city::menuFacebookShareCallback(eng::MenuItem*) {
    // The lock stays on while the question is open. openDialogAnswer does not lift it, so the
    // handlers in the dialog's row have to.
    setEnable(false);
    viewDialog(DialogType::kShare, 1, getText(kShareAskText), true);
}

void city::menuFacebookInviteCallback(eng::MenuItem*) {
    setEnable(false);
    viewDialog(DialogType::kInvite, 1, getText(kInviteAskText), true);
}

void city::cityVideoCallback(eng::MenuItem*) {
    setEnable(false);
    viewDialog(DialogType::kVideo, 1, getText(kVideoAskText), true);
}

void city::cityCloseCallback(eng::MenuItem*) {
    setEnable(false);
    if (!delegate_ || !player_) return;
    // After this the character is closed and nothing else would write its
    // files: when one cannot be written the player stays in the city, with
    // everything still in memory, and has been told.
    if (!delegate_->saveOnClose()) {
        ENG_LOGW("city: the character's files could not all be written; the city stays");
        setEnable(true);
        return;
    }
    // The slot is marked closed only after the save has succeeded, so a failed save leaves the
    // character open.
    player_->slotOpen = false;
    sound(kClick);
    // removeModel may drop the last other reference to the city while this method is still
    // running.
    eng::RefPtr<city> keep(this);
    delegate_->addModel(ModelNumber::kCharacterSlots, 0);
    delegate_->removeModel(kModel, true, true);
}

void city::beginPlay() {
    if (!delegate_) return;
    // The lock keeps a second tap from starting another transition while the scenes change over.
    setEnable(false);
    delegate_->addModel(ModelNumber::kBattleTransition, ModelNumber::kWayIn);
    delegate_->removeModel(kModel, false, true);
}

void city::onKeyReleased(eng::Key k) {
    // The order matters: an open popup gets the key first, even while the city is locked, and
    // enabled_ is tested only when there was none to close.
    if (k != eng::Key::Back || BackKey::closeFront(this) || !enabled_) return;
    sound(kClick);
    cityCloseCallback();
}

// ---- ActionDelegate ----

void city::actionDelegate(int code, int value) {
    const RouteTable::ActionRow* row = routes_.action(code);
    if (!row) {
        ENG_LOGI("city: action %d (%d) has no row", code, value);
        return;
    }
    // The row may remove the city itself (a scene switch); keep it until it returns.
    eng::RefPtr<city> keep(this);
    // The handler is copied out of the table, so a change to the table during the call cannot
    // destroy the function being run.
    RouteTable::ActionRow run = *row;
    run(*this, value);
}

void city::viewDialog(int dialogType, int value, const char* text, bool twoButtons) {
    sound(kClick);
    // One question at a time: a new one replaces the old, whose handlers are then not run.
    removeChildByTag(kDialogTag, true);
    eng::RefPtr<OpenDialog> dialog = OpenDialog::create();
    dialog->setDelegate(this);
    dialog->setDialogDelegate(this);
    dialog->setPlayer(player_);
    dialog->setItem(dialogType, value, text ? text : "", twoButtons);
    addChild(dialog, kPopupZ, kDialogTag);
}

void city::buttonDelegate(int dialogType, int, int) { openDialogAnswer(dialogType, true); }

void city::closeDelegate(int dialogType, int, int) { openDialogAnswer(dialogType, false); }

void city::openDialogAnswer(int dialogType, bool confirm) {
    eng::RefPtr<city> keep(this);
    sound(kClick);
    // The dialog goes before its handler runs, so a handler may open another question under the
    // same tag without having it removed here.
    removeChildByTag(kDialogTag, true);
    const RouteTable::DialogRow* row = routes_.dialog(dialogType);
    // Without a row the answer only closes the dialog.
    if (!row) return;
    RouteTable::DialogRow run = *row;
    if (confirm && run.confirm) run.confirm(*this);
    if (!confirm && run.cancel) run.cancel(*this);
}

void city::shareFlow() {
    CharObject* c = character();
    // The platform is used unchecked, so services must be set; a missing character or player is
    // sent as 0.
    services_->platform->openDialogShare(0, 0, c ? c->lv : 0, player_ ? player_->languge : 0);
}

void city::inviteFlow() { services_->platform->openDialogInvite(); }

void city::videoFlow() {
    CharObject* c = character();
    if (!c) return;
    if (video_) {
        // The glow is taken off with the button, and updateSecond adds a new one when the wait is
        // over.
        clearGlow(video_);
        video_->setEnabled(false);
        video_->setVisible(false);
    }
    readTime();
    // The wait and the 10 money are stored, shown and saved before the ad starts, so they do not
    // depend on how it ends.
    c->timevideo = now_ + kVideoWait;
    c->money = sat::add(c->money, 10, sat::kAmount);
    actionDelegate(ActionCode::kDisplay, DisplayPart::kPurse);
    actionDelegate(SaveRequest::kCharacters, 0);
    services_->platform->showVideoAd();
}

void city::viewSkill(int code, SkillObject* skill, int level, int bonus, int maxLevel, bool showUpgrade) {
    eng::RefPtr<city> keep(this);
    // The skill view answers through this same method, so the view is removed first whatever the
    // code; one that is neither open nor upgrade just closes it.
    removeChildByTag(kSkillTag, true);
    if (code == SkillAction::kOpen) {
        eng::RefPtr<SkillView> view = SkillView::create();
        view->setDelegate(this);
        view->setPlayer(player_);
        view->setItem(code, skill, level, bonus, maxLevel, showUpgrade);
        // The view can answer already inside setItem; adding it after that would leave a finished
        // view on the screen.
        if (!view->hasAnswered()) addChild(view, kPopupZ, kSkillTag);
    } else if (code == SkillAction::kUpgrade) {
        eng::Node* hero = getChildByTag(PopupTag::kHeroScreen);
        // An upgrade is passed on to the hero screen only when that popup is open and its row has
        // a skill hook.
        const PopupRow* row = routes_.popup(PopupTag::kHeroScreen);
        if (hero && row && row->skill) row->skill(hero, code);
    }
}

void city::viewItem(int code, ItemObject* item, bool flag) {
    eng::RefPtr<city> keep(this);
    // As with skills, the item view both opens and answers here, so the old view goes first; a
    // close code needs nothing more.
    removeChildByTag(kItemTag, true);
    if (code == ItemAction::kClose) return;
    if (ItemViewCode::isViewCode(code)) {
        eng::RefPtr<ItemView> view = ItemView::create();
        view->setDelegate(this);
        view->setPlayer(player_);
        view->setItem(item, flag, code);
        if (!view->hasAnswered()) addChild(view, kPopupZ, kItemTag);
        return;
    }
    // The feature's own work first (a sale, the forge opened with the item,
    // a hero card used), then every open popup that refreshes itself after it.
    if (const RouteTable::ItemActionRow* row = routes_.itemAction(code)) {
        // Copied before the call for the same reason as in actionDelegate, as this work may open
        // or remove popups.
        RouteTable::ItemActionRow run = *row;
        run(*this, item);
    }
    // The open popups are gathered first with counted references, because a hook may add or remove
    // children and upset a loop over children().
    std::vector<eng::RefPtr<eng::Node>> open;
    for (const auto& child : children())
        if (const PopupRow* row = routes_.popup(child->tag()); row && row->item) open.push_back(child);
    for (const auto& popup : open) {
        const PopupRow* row = routes_.popup(popup->tag());
        // A popup removed by an earlier hook no longer has the city as its parent and is skipped,
        // though the list still keeps it alive.
        if (!row || popup->parent() != this) continue;
        // A popup is refreshed only for the codes listed in its row, so an action that does not
        // concern it leaves it alone.
        if (std::find(row->itemCodes.begin(), row->itemCodes.end(), code) != row->itemCodes.end())
            row->item(popup.get(), code, item);
    }
}
