#pragma once
// The city's store popup: on the left the store packages of the app's
// store (six that pay the premium currency, double the first time each is
// bought, and a seventh that turns the advertisements off, offered only
// while they are on), on the right the VIP block. A buy button only asks
// the platform part to start that purchase; the credit comes later through
// the platform bridge and the root layer, after which the city calls
// updateRechage here to drop the used double badges and show the VIP
// block's new points, next level and claim button. A button beside the
// title leads to the card top-up popup. Held by the city under
// PopupTag::kStore; it reports (ActionCode::kStoreRow, package) for a buy,
// (kStore, kCardValue) for the card top-up and (kStore, 0) when it has closed.

#include <vector>

#include "scene/Menu.h"
#include "scene/Sprite.h"
#include "shell/codes/ActionCode.h"
#include "shell/codes/PopupTag.h"
#include "topup/VipPanel.h"
#include "widgets/AppObject.h"
#include "widgets/ListApp.h"
#include "widgets/PopupFrame.h"

class ActionDelegate;
class PlayerClass;
struct CharObject;

class OpenGoldPurchace : public eng::Sprite {
public:
    static constexpr int kTag = PopupTag::kStore, kBuyCode = ActionCode::kStoreRow, kCardValue = 1;
    static constexpr int kMenuTag = 222, kListTag = 13;
    static constexpr int kBadgeTag = 12, kMoneyLabelTag = 11, kPictureTag = 10;
    static constexpr int kTitleText = 71, kBuyText = 232, kCardText = 292;
    static constexpr int kAdsPackage = 7;

    // The price shown for a package (1 to 7), 0 for any other.
    static int price(int package);
    // The double-bonus flag of package 1 to 6, or null.
    static bool* doubleFlag(CharObject& c, int package);

    static eng::RefPtr<OpenGoldPurchace> create();
    bool init();
    const char* typeName() const override { return "OpenGoldPurchace"; }
    // Stores the city (texts and reports); before setPlayer.
    void setDelegate(ActionDelegate* delegate) { delegate_ = delegate; }
    // Stores the model, builds the popup and starts the opening.
    void setPlayer(PlayerClass* player);
    // Switches every button of the popup.
    void setEnable(bool on);
    // Starts the purchase of a package in the platform part.
    void setOpenGoldPurchace(int package);
    // The refresh after a credited purchase (the package's price, or 7).
    void updateRechage(int value);
    // The package cells in list order.
    const std::vector<eng::RefPtr<AppObject>>& cells() const { return cells_; }
    // The VIP block.
    VipPanel& vip() { return vip_; }
    // The panel.
    eng::Sprite* panel() const { return frame_.panel(); }

private:
    void openlistmap();
    void addShopItem(AppObject* row, int package, float x, float y);
    void menuCloseCallback(eng::MenuItem* sender);
    void menuNapthe2Callback(eng::MenuItem* sender);

    PopupFrame frame_;
    VipPanel vip_;
    PlayerClass* player_ = nullptr;
    ActionDelegate* delegate_ = nullptr;
    ListApp* list_ = nullptr;
    eng::Menu* menu_ = nullptr;
    std::vector<eng::RefPtr<AppObject>> cells_;
};
