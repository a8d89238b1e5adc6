#pragma once
// The house list: one row per house of the open character, in house-file
// order, with its picture, name and level and a button that reports
// (PopupTag::kHouseList, house id) to the city, which replaces the list
// with that house's upgrade popup. The bottom button and the close button
// both report (kHouseList, 0) after the closing. It reads the model and
// changes nothing. Held by the city under kHouseList; built once, never refreshed.

#include <vector>

#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"
#include "shell/codes/PopupTag.h"
#include "widgets/AppObject.h"
#include "widgets/ListApp.h"
#include "widgets/PopupFrame.h"

class ActionDelegate;
class PlayerClass;
struct HouseObjectOpen;

class HouseView : public eng::Sprite {
public:
    static constexpr int kTag = PopupTag::kHouseList;
    static constexpr int kMenuTag = 222, kListTag = 13, kNameTag = 11, kLevelTag = 12;
    static constexpr int kTitleText = 229, kCancelText = 57, kLevelText = 16, kViewText = 24;

    static eng::RefPtr<HouseView> create();
    // Builds the mask and the panel, not yet open.
    bool init();
    const char* typeName() const override { return "HouseView"; }
    // Stores the city (texts and reports); before setPlayer.
    void setDelegate(ActionDelegate* delegate) { delegate_ = delegate; }
    // Stores the model, builds the popup, fills the list and starts the opening.
    void setPlayer(PlayerClass* player);
    // Switches the two buttons and the list.
    void setEnable(bool on);

    // The rows, one per house in file order.
    const std::vector<eng::RefPtr<AppObject>>& rows() const;
    eng::MenuItem* cancelButton() const { return cancel_; }
    eng::MenuItem* closeButton() const { return close_; }
    eng::Sprite* panel() const { return frame_.panel(); }

private:
    void openWorld();
    void addShopItem(const HouseObjectOpen& house);
    void menuCloseCallback(eng::MenuItem* sender);

    PopupFrame frame_;
    PlayerClass* player_ = nullptr;
    ActionDelegate* delegate_ = nullptr;
    ListApp* list_ = nullptr;
    eng::Menu* menu_ = nullptr;
    eng::MenuItem* cancel_ = nullptr;
    eng::MenuItem* close_ = nullptr;
};
