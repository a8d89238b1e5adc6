#pragma once
// The shop's purchase popup: one entry of the shop's stock with its icon,
// its name coloured by the level it is sold at, the unit price, the stock,
// a count of 1 up to the stock set with "+" and "−", the player's own
// currency of the entry (money or gold) and the total. Buy is on only while
// the own currency covers the total. It changes nothing in the model: buy
// answers OkNap(id, count) at once (the shop removes it, pays and gives),
// the close answers CancelNap() after its closing. Made and held by the
// shop as its child under ChildTag::kShopPurchase until one of those answers.

#include <cstdint>

#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"
#include "widgets/PopupFrame.h"

class ActionDelegate;
class NaptheDelegate;
class PlayerClass;
class WidgetLabel;
struct CharObject;
struct ItemObjectOpen;

class ShopViewGo : public eng::Sprite {
public:
    static constexpr int kMenuTag = 222, kCountTag = 77, kTotalTag = 78, kTotalIconTag = 79;
    static constexpr int kTitleText = 25, kPriceText = 41, kBuyText = 42, kOwnText = 66, kChooseText = 67,
                         kTotalText = 68;

    // The price of count units of the entry.
    static int64_t totalOf(const ItemObjectOpen& entry, int count);
    // What the character owns of the entry's currency: money or gold.
    static int64_t ownOf(const CharObject& character, const ItemObjectOpen& entry);

    static eng::RefPtr<ShopViewGo> create();
    // Builds the mask and the panel, not yet open.
    bool init();
    const char* typeName() const override { return "ShopViewGo"; }
    // Stores the city (texts, the guide toast); first.
    void setDelegate(ActionDelegate* delegate) { delegate_ = delegate; }
    // Stores the shop that hears the answer; before setPlayer.
    void setNaptheDelegate(NaptheDelegate* napthe) { napthe_ = napthe; }
    // Stores the model and builds the buttons.
    void setPlayer(PlayerClass* player);
    // Shows the catalogue entry of the id and starts the opening; false (nothing
    // shown) when the catalogue has no such entry.
    bool openWorld(int id);
    // Switches the menu (buy, guide, plus, minus, close).
    void setEnable(bool on);

    // The count chosen.
    int count() const { return count_; }
    // The entry shown, or null before openWorld.
    const ItemObjectOpen* entry() const { return entry_; }
    eng::MenuItem* buyButton() const { return buy_; }
    eng::MenuItem* plusButton() const { return plus_; }
    eng::MenuItem* minusButton() const { return minus_; }
    eng::MenuItem* closeButton() const { return close_; }
    eng::Sprite* panel() const { return frame_.panel(); }

private:
    void menuNap1Callback(eng::MenuItem* sender);
    void menuGuideCallback(eng::MenuItem* sender);
    void menuAddCallback(eng::MenuItem* sender);
    void menuDownCallback(eng::MenuItem* sender);
    void menuCloseCallback(eng::MenuItem* sender);
    // The own currency of the entry, read from the character now (0 without one).
    int64_t ownCurrency() const;
    // Redraws the count and total and sets the three buttons by the bounds.
    void updateCount();
    std::string text(int id) const;

    PopupFrame frame_;
    PlayerClass* player_ = nullptr;
    ActionDelegate* delegate_ = nullptr;
    NaptheDelegate* napthe_ = nullptr;
    const ItemObjectOpen* entry_ = nullptr;
    int count_ = 1;
    eng::Menu* menu_ = nullptr;
    eng::MenuItem* buy_ = nullptr;
    eng::MenuItem* plus_ = nullptr;
    eng::MenuItem* minus_ = nullptr;
    eng::MenuItem* close_ = nullptr;
};
