#pragma once
// The element chart popup: the medium springing panel with the chart
// picture and the eight type icons on a ring around it, one marked (shown
// in full colour and disabled). Tapping an icon moves the mark to it and
// asks the parent to toast that type's text; the foot and close buttons
// play the closing and then answer the parent's CancelNap. The
// character-slot scene makes it its child under ChildTag::kSlotsPopup and removes it on
// CancelNap; the parent and the model outlive it.

#include <string>
#include <vector>

#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"
#include "widgets/ControlObject.h"
#include "widgets/PopupFrame.h"

class GameplayDelegate;
class NaptheDelegate;
class PlayerClass;

class SinhkhacView : public eng::Sprite {
public:
    static constexpr int kTypes = 8;
    static constexpr int kTitleText = 210;  // the chart's title; 210 + k names type k
    static constexpr int kFootText = 22;
    static constexpr int kMenuTag = 222;
    static constexpr int kRingTag = 22, kRingZ = 100;
    static constexpr int kChartTag = 0;

    // A new popup: mask and the medium panel below the screen.
    static eng::RefPtr<SinhkhacView> create();
    // Initialises it.
    bool init();
    const char* typeName() const override { return "SinhkhacView"; }

    // Keeps the root layer's service (texts).
    void setDelegate(GameplayDelegate* delegate) { delegate_ = delegate; }
    // Keeps the parent that gets the answers.
    void setNaptheDelegate(NaptheDelegate* parent) { parent_ = parent; }
    // Keeps the model and builds the title, foot and close buttons.
    void setPlayer(PlayerClass* player);
    // Builds the ring with type `marked` marked and starts the opening.
    void openWorld(int marked);
    // Turns the foot and close buttons on or off.
    void setEnable(bool on);
    // A sprite of the named frame with the tag at (x, y).
    eng::RefPtr<eng::Sprite> getSprite(int tag, const std::string& frame, float x, float y) const;

    // A type icon tapped: the mark moves there and its text is toasted.
    void menuSinhkhacCallback(eng::MenuItem* sender);
    // The foot button: closes as the close button does.
    void menuNap1Callback(eng::MenuItem* sender);
    // The close button.
    void menuCloseCallback(eng::MenuItem* sender);

    // Where icon k (1..8) sits in the panel.
    static eng::Vec2 iconPosition(int k);
    // Icon k (1..8), or null before openWorld.
    ControlObject* icon(int k) const;

private:
    const char* text(int id) const;

    PopupFrame frame_;
    PlayerClass* player_ = nullptr;
    GameplayDelegate* delegate_ = nullptr;
    NaptheDelegate* parent_ = nullptr;
    std::vector<ControlObject*> icons_;
    eng::Menu* buttons_ = nullptr;
    eng::MenuItem* foot_ = nullptr;
    bool ringBuilt_ = false;
};
