#pragma once
// The quest-done banner: a mask fades in, a panel with the quest's star
// picture and name rises to the upper part of the screen, stays five
// seconds and the banner removes itself. The root layer holds it (ChildTag::kQuestBanner,
// z 500) placed like a scene, so its coordinates are design coordinates and
// a scene switch does not cut it short; the next completed quest replaces
// it. Lives 5.15 s. It keeps the delegate and the model it is given but
// uses neither.

#include "scene/Sprite.h"

class GameplayDelegate;
class PlayerClass;
struct ArchiObjectOpen;

class DialogSuccess : public eng::Sprite {
public:
    static constexpr const char* kNameFont = "font_inapp_button.fnt";
    static constexpr double kRiseSeconds = 0.15;
    static constexpr double kShowSeconds = 5.0;

    // An empty banner; setDialog builds it.
    static eng::RefPtr<DialogSuccess> create();
    const char* typeName() const override { return "DialogSuccess"; }

    // Keeps the root layer's service interface.
    void setDelegate(GameplayDelegate* delegate) { delegate_ = delegate; }
    // Keeps the model.
    void setPlayer(PlayerClass* player) { player_ = player; }
    // Builds the banner for the quest and starts it.
    void setDialog(const ArchiObjectOpen& quest);
    // Stops every action of the node.
    void movefinish(eng::Node* node);

private:
    GameplayDelegate* delegate_ = nullptr;
    PlayerClass* player_ = nullptr;
};
