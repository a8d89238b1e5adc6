/*
 * Builds the pause popup and sends the player's choice to the battle scene. setDelegate belongs
 * before setPlayer, since the texts and the platform are fetched through the delegate while
 * building. All three buttons end in answer(), which uses the menu's enabled state as its lock.
 */
#include "battle/OpenPause.h"

#include "base/Log.h"
#include "battle/BattleAction.h"
#include "scene/CallFunc.h"
#include "scene/FadeTo.h"
#include "scene/Label.h"
#include "scene/MenuItem.h"
#include "scene/Sequence.h"
#include "shell/root/ActionDelegate.h"
#include "shell/root/PlatformDoor.h"
#include "shell/model/PlayerClass.h"
#include "widgets/CloseButton.h"

namespace {
constexpr const char* kFont = "font_inapp_button.fnt";
}

eng::RefPtr<OpenPause> OpenPause::create() { return eng::makeRef<OpenPause>(); }

OpenPause::~OpenPause() { unscheduleAll(); }

// Builds afresh without clearing earlier children, so it is meant to be called once for each
// popup.
void OpenPause::setPlayer(PlayerClass* player) {
    player_ = player;
    banner_.show(platformOf(delegate_), player_);
    setSpriteFrame(eng::Sprite::create("bgmask.png")->spriteFrame(), "bgmask.png");
    setPosition(400, 240);
    setOpacity(0);
    auto text = [this](int id) { return std::string(textOf(delegate_, id)); };

    eng::RefPtr<eng::Label> title = eng::Label::create(text(kTitleText), kFont);
    title->setPosition(400, 420);
    title->setColor(eng::Color3B(0, 255, 0));
    addChild(title, kTextZ);
    for (int i = 0; i < 5; ++i) {
        // Texts 87 to 91, set 30 apart from y 340 down to 220.
        eng::RefPtr<eng::Label> line = eng::Label::create(text(87 + i), kFont);
        line->setScale(0.8f);
        // Half the scaled width is added so that all lines start at x 50: a width of 200 puts the
        // centre at 130.
        line->setPosition(50 + line->contentSize().width * 0.8f / 2, 340.0f - 30.0f * i);
        if (i == 1) line->setColor(eng::Color3B(0, 255, 0));
        addChild(line, kTextZ, kLineTag);
    }
    // The lambda borrows text by reference, which works because it is called only inside this
    // method. The tap handler outlives the method and so copies fn.
    auto button = [&](int textId, float x, std::function<void()> fn) {
        eng::RefPtr<eng::MenuItem> item = eng::MenuItem::createWithFrames(
            "btsmall.png", "", "btsmall_dis.png", [fn](eng::MenuItem*) { fn(); });
        eng::RefPtr<eng::Label> caption = eng::Label::create(text(textId), kFont);
        caption->setPosition(60, 33);
        caption->setScale(0.8f);
        item->addChild(caption, 0, 10);
        item->setPosition(x, 150);
        return item;
    };
    eng::RefPtr<eng::MenuItem> resume = button(85, 467.5f, [this] { menuContinueCallback(); });
    eng::RefPtr<eng::MenuItem> leave = button(86, 332.5f, [this] { menuExitCallback(); });
    eng::RefPtr<eng::MenuItem> close =
        CloseButton::create("close.png", "", [this](eng::MenuItem*) { menuContinueCallback(); });
    close->setPosition(750, 430);
    menu_ = eng::Menu::create({resume, leave, close});
    // The popup stands centred on the screen; its children are laid out in screen units.
    menu_->setPosition(0, 0);
    addChild(menu_, kMenuZ, kMenuTag);

    // Raises the opacity from the 0 set above to full.
    runAction(eng::Sequence::create({
        eng::FadeTo::create(kFadeSeconds, 255),
        eng::CallFunc::create([](eng::Node* n) { n->stopAllActions(); }),
    }));
}

void OpenPause::setEnable(bool on) {
    // Before setPlayer there is no menu, and the call does nothing.
    if (menu_) menu_->setEnabled(on);
}

// With no menu built the answer still goes through. Calling setEnable(true) afterwards would allow
// another one.
void OpenPause::answer(int value) {
    if (menu_ && !menu_->isEnabled()) return;
    setEnable(false);
    if (delegate_) delegate_->actionDelegate(BattleAction::kPause, value);
}

void OpenPause::menuContinueCallback() { answer(PauseAnswer::kResume); }

void OpenPause::menuExitCallback() { answer(PauseAnswer::kGiveUp); }
