#pragma once
// A list popup of the store's stacks of one ItemType, whatever their count
// or wearer: each row shows the item's picture, its name in its star colour
// and its count, and a choose button that reports (ChildTag::kItemList,
// instance id) to the owner. The close button reports (kItemList, 0) at the
// end of the closing. The owner must answer both: remove the popup on
// (kItemList, 0) and act on a choice. No screen of the game opens it; an
// owner holds it under kItemList.

#include <vector>

#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"
#include "shell/codes/ChildTag.h"
#include "widgets/AppObject.h"
#include "widgets/ListApp.h"
#include "widgets/PopupFrame.h"

class ActionDelegate;
class PlayerClass;
struct ItemObject;
struct ItemObjectOpen;

class ListItemByType : public eng::Sprite {
public:
    static constexpr int kTag = ChildTag::kItemList, kReportCode = ChildTag::kItemList;
    static constexpr int kMenuTag = 22, kListTag = 13, kEmptyTag = 17;
    static constexpr int kCountText = 59, kEmptyText = 173, kChooseText = 300;

    // An empty popup.
    static eng::RefPtr<ListItemByType> create();
    // Initialises it.
    bool init();
    const char* typeName() const override { return "ListItemByType"; }

    // Stores the owner's delegate (texts, the reports).
    void setDelegate(ActionDelegate* delegate) { delegate_ = delegate; }
    // Stores the model, builds the popup with its close button and opens.
    void setPlayer(PlayerClass* player);
    // Fills the list with the store's stacks of the ItemType.
    void setItemType(int itemType);
    // Closes; the owner hears (kReportCode, 0) at the end.
    void menuCloseCallback(eng::MenuItem* sender = nullptr);
    // Turns the close button on or off.
    void setEnable(bool on);
    // The store stack with the instance id, or null (always for 0).
    ItemObject* getItemByIdrd(int idrd) const;
    // The item catalog entry with the id, or null.
    ItemObjectOpen* getItemOpenById(int id) const;

    // The list, or null before setItemType.
    ListApp* list() const { return list_; }
    eng::Sprite* panel() const { return frame_.panel(); }

private:
    void addShopItem(int index, ItemObject* item, ItemObjectOpen* entry);

    PopupFrame frame_;
    PlayerClass* player_ = nullptr;
    ActionDelegate* delegate_ = nullptr;
    ListApp* list_ = nullptr;
    eng::Menu* menu_ = nullptr;
};
