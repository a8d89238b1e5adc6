/*
 * Runs the title: buttons for play, music, sharing, language and exit in front of animated
 * monsters. init lays the background and starts key listening; setPlayer builds the rest from the
 * model's settings and stops early when there is no model. Play swaps this scene for the character
 * slots through the root delegate, while sharing and exit go straight to the platform. Music and
 * language choices are written to the model first and then saved. The language popup switches the
 * buttons off until it answers through OkNap or CancelNap.
 */
#include "city/menu.h"

#include <memory>

#include "anim/SkeletonNode.h"
#include "base/Log.h"
#include "city/OpenLanguge.h"
#include "scene/CallFunc.h"
#include "scene/MoveTo.h"
#include "scene/RepeatForever.h"
#include "scene/ScaleTo.h"
#include "scene/Sequence.h"
#include "scene/Touch.h"
#include "shell/root/GameplayDelegate.h"
#include "shell/rules/LoadClass.h"
#include "shell/root/PlatformDoor.h"
#include "shell/model/PlayerClass.h"
#include "shell/root/SkeletonStandIn.h"
#include "widgets/BackKey.h"

eng::RefPtr<menu> menu::create(const GameServices& services) { return eng::makeRef<menu>(services); }

bool menu::init(const GameServices& services) {
    if (!GameLayer::init()) return false;
    // Only the address is kept, so the services must outlive the scene.
    services_ = &services;
    addChild(getSprite(kBackgroundTag, "mapbg0.png", 400, 240), 0, kBackgroundTag);
    setKeyboardEnabled(true);
    return true;
}

menu::~menu() { setKeyboardEnabled(false); }

void menu::setPlayer(PlayerClass* player) {
    GameLayer::setPlayer(player);
    // Whatever the ads flag says, no banner outlives the title.
    banner_.show(*services_->platform, player_);
    // Without a model only the background stays, and menu_ and the button pointers remain null;
    // later methods test for that.
    if (!player_) {
        ENG_LOGE("title: no model given; nothing built");
        return;
    }

    auto play = eng::MenuItem::createWithFrames("btplaygo.png", "", "", [this](eng::MenuItem* s) { menuStartCallback(s); });
    play->setPosition(500, 190);
    // Starting at 0 lets the button pop in: up to 1.3 in 0.3 seconds, back to 1.0 in 0.1, and then
    // movefinish is called.
    play->setScale(0);
    play->runAction(eng::Sequence::create({
        eng::ScaleTo::create(0.3, 1.3f),
        eng::ScaleTo::create(0.1, 1.0f),
        eng::CallFunc::create([this](eng::Node* n) { movefinish(n); }),
    }));
    auto sound = eng::MenuItem::createWithFrames(player_->sound ? "sound1.png" : "sound0.png", "", "",
                                                 [this](eng::MenuItem* s) { menuSoundCallback(s); });
    sound->setPosition(760, 380);
    auto share = eng::MenuItem::createWithFrames("btfacebook.png", "", "", [this](eng::MenuItem* s) { menuShareCallback(s); });
    share->setPosition(70, 370);
    auto lang = eng::MenuItem::createWithFrames(player_->languge == 1 ? "btlanguge1.png" : "btlanguge0.png", "", "",
                                                [this](eng::MenuItem* s) { menuLangugeCallback(s); });
    lang->setPosition(70, 430);
    auto exit = eng::MenuItem::createWithFrames("close.png", "", "", [this](eng::MenuItem* s) { menuCloseCallback(s); });
    exit->setPosition(754, 454);
    // These pointers only observe; the menu made below keeps the buttons alive.
    play_ = play.get();
    sound_ = sound.get();
    languge_ = lang.get();

    eng::RefPtr<eng::Menu> buttons = eng::Menu::create({play, sound, share, lang, exit});
    buttons->setPosition(0, 0);
    menu_ = buttons.get();
    addChild(buttons, kMenuZ, kMenuTag);

    addChild(getSprite(kLogoTag, "logo.png", 400, 370), kLogoZ, kLogoTag);

    // The walker crosses the screen, turns about and comes back, for ever.
    eng::RefPtr<eng::Node> walker = getAnimation(1, 2, -150, 270);
    // Each way covers 1100 units in 5 seconds, so a round takes 10. The walker must turn twice per
    // round: with one turn it would walk backwards in every second round.
    walker->runAction(eng::RepeatForever::create(eng::Sequence::create({
        eng::MoveTo::create(5.0, {950, 270}),
        eng::CallFunc::create([this](eng::Node* n) { stepMove(n); }),
        eng::MoveTo::create(5.0, {-150, 270}),
        eng::CallFunc::create([this](eng::Node* n) { stepMove(n); }),
    })));
    addChild(walker, kMonsterZ);
    eng::RefPtr<eng::Node> boss = getAnimation(1, 1, 200, 70);
    boss->setScale(0.6f);
    addChild(boss, kMonsterZ);
    for (float x : {550.0f, 250.0f}) {
        eng::RefPtr<eng::Node> idle = getAnimation(1, 3, x, 0);
        // The node may be of either kind, so both casts are tried and the one that fails is
        // skipped.
        if (auto* s = dynamic_cast<eng::SkeletonNode*>(idle.get())) s->setAnimation(0, "23053", true);
        if (auto* s = dynamic_cast<SkeletonStandIn*>(idle.get())) s->setAnimation(0, "23053", true);
        addChild(idle, kMonsterZ);
    }
}

void menu::setEnable(bool on) {
    // The back key stays on: with the language popup open it closes the popup.
    enabled_ = on;
    if (menu_) menu_->setEnabled(on);
}

void menu::setEnablePopup(bool) {}

// Swaps the frame inside the existing picture, so the button keeps its place and callback. A null
// item or another kind of picture is ignored.
void menu::setPicture(eng::MenuItem* item, const char* frame) {
    if (!item) return;
    if (auto* s = dynamic_cast<eng::Sprite*>(item->normalImage())) s->setSpriteFrame(frame);
}

void menu::menuStartCallback(eng::MenuItem*) {
    if (!delegate_) return;
    delegate_->openSound(kClick);
    // The local copy outlasts the scene: removeModel can end this object, so no member may be used
    // after it. The slots are added before the title is removed.
    GameplayDelegate* d = delegate_;
    d->addModel(ModelNumber::kCharacterSlots, 0);
    d->removeModel(kModel, false, true);
}

void menu::menuShareCallback(eng::MenuItem*) { services_->platform->postMessageToFB(); }

void menu::menuCloseCallback(eng::MenuItem*) { services_->platform->exitGame(); }

void menu::onKeyReleased(eng::Key k) {
    // closeFront gets the key first; if it returns true, the game does not exit on the same press.
    if (k != eng::Key::Back || BackKey::closeFront(this) || !enabled_) return;
    if (delegate_) delegate_->openSound(kClick);
    services_->platform->exitGame();
}

void menu::menuLangugeCallback(eng::MenuItem*) {
    if (delegate_) delegate_->openSound(kClick);
    // The buttons go off before the popup exists, so the failure branch has to turn them on again
    // itself.
    setEnable(false);
    eng::RefPtr<OpenLanguge> popup = OpenLanguge::create();
    if (!popup) {
        ENG_LOGE("title: the language popup could not be made");
        setEnable(true);
        return;
    }
    // The popup answers to this scene, whose OkNap takes the chosen language and whose CancelNap
    // changes nothing.
    popup->setDelegate(this);
    popup->setPlayer(player_);
    addChild(popup, kPopupZ, kPopupTag);
}

void menu::menuSoundCallback(eng::MenuItem*) {
    if (!player_ || !services_) return;
    if (delegate_) delegate_->openSound(kClick);
    eng::AudioEngine& audio = services_->audio;
    // The flag, the picture and the music change together, and saveConfig comes after them so that
    // it sees the new flag.
    if (player_->sound) {
        player_->sound = false;
        setPicture(sound_, "sound0.png");
        audio.stopMusic();
    } else {
        player_->sound = true;
        setPicture(sound_, "sound1.png");
        // The volume is 0 when the game started with the music off; music
        // switched on must be heard.
        audio.setMusicVolume(kMusicVolume);
        audio.playMusic(kMusic, true);
    }
    if (delegate_) delegate_->saveConfig();
}

void menu::stepMove(eng::Node* node) {
    // Flipping the sign mirrors the figure and keeps its size: 1 becomes -1, and the next call
    // makes it 1 again.
    if (node) node->setScaleX(-node->scaleX());
}

// The first argument is unused; the second is the language chosen. The popup is removed before the
// check, so it closes even without a model.
void menu::OkNap(int, int language) {
    removeChildByTag(kPopupTag, true);
    if (!player_ || !services_) return;
    // The new language must be in the model before the loader below is handed that model.
    player_->languge = language;
    setPicture(languge_, language == 0 ? "btlanguge0.png" : "btlanguge1.png");
    // The loader is needed for this one call and is freed when the function returns.
    auto loader = std::make_unique<LoadClass>(services_->files);
    loader->setPlayer(delegate_, player_);
    if (delegate_) delegate_->saveConfig();
    setEnable(true);
}

void menu::OpenMess(const char* text) {
    if (delegate_) delegate_->openMessage(text);
}

// Closes the popup without touching the language, and gives the buttons back.
void menu::CancelNap() {
    removeChildByTag(kPopupTag, true);
    setEnable(true);
}
