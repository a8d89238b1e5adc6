#pragma once
// The store picker: an embedded panel (not a popup of its own) that shows
// up to 24 stacks of the store in one of three type tabs (boxes and hero
// cards, equipment, materials), in store order. A tap on a stack asks the
// owner's ActionDelegate to open the item information popup with the view
// code the host last wrote into the model's battle target, so the host (war
// bag, hero screen, forge tabs) decides the popup's buttons, even after the
// picker was built. It keeps only instance ids, never an item pointer, and
// changes nothing itself; its host reloads it after every change of the
// store. Held by its host under ChildTag::kStorePicker and lives as long as it.

#include <vector>

#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"
#include "shell/codes/ChildTag.h"
#include "widgets/ControlObject.h"
#include "widgets/PopupFrame.h"

class ActionDelegate;
class PlayerClass;
struct ItemObject;
struct ItemObjectOpen;

class OpenBag : public eng::Sprite {
public:
    static constexpr int kTag = ChildTag::kStorePicker, kZ = 500;
    static constexpr int kSlotCount = 24, kPerRow = 6;
    static constexpr int kTabMenuTag = 5, kSlotMenuTag = 221;
    static constexpr int kTabLabelTag = 10;

    // One tab: its caption and the ItemType range it lists.
    struct Tab {
        int textId;
        int lower, upper;
    };
    static const Tab kTabs[3];

    // An empty picker.
    static eng::RefPtr<OpenBag> create();
    // Initialises it (no picture of its own).
    bool init();
    const char* typeName() const override { return "OpenBag"; }

    // Builds a picker of that size centred at `at` on the parent (z 500, tag
    // 100) after writing the host's view code into the model: the hosts' one call.
    static OpenBag* embed(eng::Node* parent, ActionDelegate* delegate, PlayerClass* player, int viewCode,
                          eng::Size size, eng::Vec2 at);
    // Builds the large panel of a popup that carries a picker: the frame, the
    // picker's backdrop "formviewct.png" and the title plate; returns the panel.
    static eng::Sprite* buildHostPanel(PopupFrame& frame, eng::Sprite* popup, const std::string& title);
    // Stores the owner's delegate (texts, the item popup); before setPlayer.
    void setDelegate(ActionDelegate* delegate) { delegate_ = delegate; }
    // Stores the model, builds the tabs and the slots and opens tab 1.
    void setPlayer(PlayerClass* player);

    // Opens tab 1, 2 or 3 (boxes, equipment, materials).
    void menuType1Callback(eng::MenuItem* sender = nullptr);
    void menuType2Callback(eng::MenuItem* sender = nullptr);
    void menuType3Callback(eng::MenuItem* sender = nullptr);
    // Keeps the range and lists the store's stacks of those ItemTypes.
    void viewItemType(int lower, int upper);
    // Lists again with the kept range: the hosts' call after a change.
    void viewItemReload();
    // A slot was tapped: opens the item popup for its stack.
    void menuItemCallback(eng::MenuItem* sender);
    // Turns the tabs and the slots on or off (the host's popup closing or covered).
    void setEnable(bool on);

    // Whether a store stack is listed in a tab of that range.
    static bool listed(const ItemObject& item, const ItemObjectOpen* entry, int lower, int upper);
    // The store stack with the instance id, or null (always for 0).
    ItemObject* getItemByIdrd(int idrd) const;
    // The item catalog entry with the id, or null.
    ItemObjectOpen* getItemOpenById(int id) const;

    // The slots, in index order.
    const std::vector<eng::RefPtr<ControlObject>>& slots() const { return slots_; }
    // The tab buttons, in tab order.
    const std::vector<eng::MenuItem*>& tabs() const { return tabs_; }
    // The range of the open tab (0, 0 before the first listing).
    int lower() const { return lower_; }
    int upper() const { return upper_; }

private:
    void openTab(int index);

    ActionDelegate* delegate_ = nullptr;
    PlayerClass* player_ = nullptr;
    int lower_ = 0, upper_ = 0;
    eng::Menu* tabMenu_ = nullptr;
    eng::Menu* slotMenu_ = nullptr;
    std::vector<eng::MenuItem*> tabs_;
    std::vector<eng::RefPtr<ControlObject>> slots_;
};
