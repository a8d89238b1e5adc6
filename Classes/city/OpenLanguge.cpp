/*
 * Shows a small panel where the player picks one of two languages, and passes the pick to the
 * owner. setPlayer builds the buttons and starts the opening, so the owner should be set by then.
 * Once a choice or a close has been accepted, answered_ blocks later presses.
 */
#include "city/OpenLanguge.h"

#include "base/Log.h"
#include "shell/root/NaptheDelegate.h"
#include "shell/model/PlayerClass.h"

eng::RefPtr<OpenLanguge> OpenLanguge::create() { return eng::makeRef<OpenLanguge>(); }

bool OpenLanguge::init() {
    if (!eng::Sprite::init()) return false;
    return frame_.build(this, PanelKind::Small) != nullptr;
}

void OpenLanguge::setPlayer(PlayerClass* player) {
    player_ = player;
    eng::Sprite* panel = frame_.panel();
    // A second call still replaces the player, but the buttons keep the state of the first build.
    if (!panel || menu_) return;
    auto lang0 = eng::MenuItem::createWithFrames("btlanguge0_dis.png", "", "btlanguge0.png",
                                                 [this](eng::MenuItem* s) { menuNap1Callback(s); });
    lang0->setPosition(145, 140);
    auto lang1 = eng::MenuItem::createWithFrames("btlanguge1_dis.png", "", "btlanguge1.png",
                                                 [this](eng::MenuItem* s) { menuNap2Callback(s); });
    lang1->setPosition(280, 140);
    const eng::Vec2 closeAt{366, 222};
    eng::RefPtr<eng::MenuItem> close = frame_.makeCloseButton([this](eng::MenuItem* s) { menuCloseCallback(s); }, &closeAt);
    // The current language's button is off: with languge 1 that is lang1, otherwise lang0, also
    // when there is no player.
    const bool vietnamese = player_ && player_->languge == 1;
    lang1->setEnabled(!vietnamese);
    lang0->setEnabled(vietnamese);
    lang0_ = lang0.get();
    lang1_ = lang1.get();
    menu_ = frame_.addMenu({lang0, lang1, close}, kMenuTag, kMenuZ);
    frame_.open();
}

void OpenLanguge::setEnable(bool on) {
    if (menu_) menu_->setEnabled(on);
}

void OpenLanguge::choose(int language) {
    if (answered_ || frame_.isClosing()) return;
    answered_ = true;
    setEnable(false);
    // The owner removes the popup at once; nothing of it is touched afterwards.
    if (owner_) owner_->OkNap(1, language);
}

void OpenLanguge::menuNap1Callback(eng::MenuItem*) { choose(0); }

void OpenLanguge::menuNap2Callback(eng::MenuItem*) { choose(1); }

void OpenLanguge::menuCloseCallback(eng::MenuItem*) {
    if (answered_) return;
    // answered_ is set only if the frame accepts the close, so a refused one leaves the popup
    // usable.
    if (frame_.close(CloseReport::toParent(owner_), [this] { setEnable(false); })) answered_ = true;
}

eng::RefPtr<eng::Sprite> OpenLanguge::getSprite(int tag, const std::string& frame, float x, float y) const {
    eng::RefPtr<eng::Sprite> s = eng::Sprite::create(frame);
    if (s) {
        s->setTag(tag);
        s->setPosition(x, y);
    }
    return s;
}
