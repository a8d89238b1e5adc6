#pragma once
// The campaign's world list: one cell per world of the character's world
// file, five to a row, each passed, current or locked by the character's
// campaign progress (the current world is (vuotaiid − 1) / 5 + 1). A tap on
// a world that is not locked reports (PopupTag::kWorldList, world id) to
// the city, which replaces this list with that world's stage chooser; the
// close button reports (kWorldList, 0) after the closing. Held by the city
// under kWorldList; it
// reads the model and changes nothing.

#include <string>
#include <vector>

#include "scene/Menu.h"
#include "scene/Sprite.h"
#include "shell/codes/PopupTag.h"
#include "widgets/AppObject.h"
#include "widgets/ListApp.h"
#include "widgets/PopupFrame.h"

class ActionDelegate;
class PlayerClass;

class WorldView : public eng::Sprite {
public:
    static constexpr int kReportCode = PopupTag::kWorldList;
    static constexpr int kListTag = 13, kCloseMenuTag = 222;
    static constexpr int kTitleText = 29, kButtonText = 2;
    static constexpr int kPerRow = 5;

    // A world's state in the list.
    enum class State { Locked, Current, Passed };

    // An empty list.
    static eng::RefPtr<WorldView> create();
    // Initialises it.
    bool init();
    const char* typeName() const override { return "WorldView"; }
    // Stores the city (texts and reports); before setPlayer.
    void setDelegate(ActionDelegate* delegate) { delegate_ = delegate; }
    // Stores the model, builds the popup, fills the list and starts the opening.
    void setPlayer(PlayerClass* player);
    // Turns the close button on or off.
    void setEnable(bool on);
    // The world the character plays in now for a campaign progress.
    static int currentWorld(int vuotaiid);
    // The state of a world id for a campaign progress.
    static State stateOf(int worldId, int vuotaiid);
    // The world cells, in world-file order.
    const std::vector<eng::RefPtr<AppObject>>& cells() const { return cells_; }
    // The panel.
    eng::Sprite* panel() const { return frame_.panel(); }

private:
    void openlistmap();
    void addShopItem(AppObject* row, int index, int worldId);
    void menuCloseCallback(eng::MenuItem* sender);

    PopupFrame frame_;
    PlayerClass* player_ = nullptr;
    ActionDelegate* delegate_ = nullptr;
    ListApp* list_ = nullptr;
    eng::Menu* closeMenu_ = nullptr;
    std::vector<eng::RefPtr<AppObject>> cells_;
};
