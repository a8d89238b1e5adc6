#pragma once
// The battle's pause popup: a full-screen mask with a title, five lines of
// advice and the continue, leave and close buttons. It reports the one
// answer to the battle scene as BattleAction::kPause (PauseAnswer::kResume
// for continue or close, kGiveUp for leave) and turns its menu off first,
// so a second tap reports nothing.
// Shows the banner advertisement while the ads flag is set. A child of the
// battle scene under ChildTag::kBattlePause, which removes it on the answer.

#include "scene/Menu.h"
#include "scene/Sprite.h"
#include "widgets/AdBanner.h"

class ActionDelegate;
class PlayerClass;

class OpenPause : public eng::Sprite {
public:
    static constexpr int kMenuTag = 222, kMenuZ = 5;
    static constexpr int kTextZ = 600, kLineTag = 11;
    static constexpr int kTitleText = 208;
    static constexpr double kFadeSeconds = 0.35;

    // An empty popup; setPlayer builds it.
    static eng::RefPtr<OpenPause> create();
    const char* typeName() const override { return "OpenPause"; }

    // Stores the battle scene (not owned).
    void setDelegate(ActionDelegate* delegate) { delegate_ = delegate; }
    // Stores the model and builds the popup.
    void setPlayer(PlayerClass* player);
    // Turns the menu on or off.
    void setEnable(bool on);
    // Continue and close: (BattleAction::kPause, PauseAnswer::kResume).
    void menuContinueCallback();
    // Leave: (BattleAction::kPause, PauseAnswer::kGiveUp).
    void menuExitCallback();

    // The menu with continue, leave and close in that order.
    eng::Menu* menu() const { return menu_.get(); }

protected:
    ~OpenPause() override;

private:
    void answer(int value);

    ActionDelegate* delegate_ = nullptr;
    PlayerClass* player_ = nullptr;
    AdBanner banner_;
    eng::RefPtr<eng::Menu> menu_;
};
