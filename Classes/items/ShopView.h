#pragma once
// The shop: a random stock of the item catalogue's boxes, cards and other
// entries of ItemType above 20, drawn with replacement into as many slots as
// house 3's level + 8 (at most 40). Each drawn entry gets a stock count and
// one level rolled in its range, kept in the catalogue's shop fields and
// saved with every restock and purchase into the item catalogue copy, from
// which the next start reads it (all characters share one stock). The character's restock time `shoptime` (on the wall clock) gives
// a free restock every 600 s, when the shop is opened after it or its
// countdown reaches it; earlier the player may pay 20 money for one after a
// confirm. An item card's buy button (reported as 301) opens the purchase
// popup; its answer is paid in the entry's currency and given as new owned
// items at the shop's level. Held by the city under PopupTag::kShop; it reports
// (kShop, 0) when it has closed. Its timers die with it; the countdown is only
// a comparison with the wall clock, so time away counts.

#include <cstdint>
#include <string>
#include <vector>

#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"
#include "shell/codes/ActionCode.h"
#include "shell/codes/ChildTag.h"
#include "shell/root/NaptheDelegate.h"
#include "shell/codes/PopupTag.h"
#include "widgets/AppObject.h"
#include "widgets/ListApp.h"
#include "widgets/PopupFrame.h"

class ActionDelegate;
class PlayerClass;
class ShopViewGo;
struct CharObject;
struct GameServices;
struct ItemObjectOpen;

class ShopView : public eng::Sprite, public NaptheDelegate {
public:
    static constexpr int kTag = PopupTag::kShop, kBuyCode = ActionCode::kShopRow;
    static constexpr int kChildTag = ChildTag::kShopPurchase, kChildZ = 500;
    static constexpr int kMenuTag = 222, kListTag = 13, kCounterTag = 33, kCountdownTag = 66, kStockTag = 11;
    static constexpr int kRefreshPrice = 20, kRestockEvery = 600, kBaseSlots = 8, kMostSlots = 40, kSlotHouse = 3;
    static constexpr int kFirstType = 21;  // the stock is drawn from ItemType 21 and above
    static constexpr double kOpeningWait = 0.6;
    static constexpr int kTitleText = 25, kCountdownText = 40, kPriceText = 41, kBuyText = 42, kCostText = 43,
                         kRefreshText = 44, kPoorText = 45, kAskRefreshText = 46, kStockText = 53, kSpendText = 113,
                         kNoRoomText = 197;
    static constexpr int kBoughtText = 400, kRestockedText = 401, kStaleText = 402;

    // The slot count for a house-3 level: level + 8, within 8..40.
    static int slotCount(int houseLevel);

    static eng::RefPtr<ShopView> create();
    bool init();
    ~ShopView() override;
    const char* typeName() const override { return "ShopView"; }
    // Stores the city (texts, dialogs, reports, new items); first.
    void setDelegate(ActionDelegate* delegate) { delegate_ = delegate; }
    // The clock and random stream of the restocks; before setPlayer.
    void setServices(const GameServices* services) { services_ = services; }
    // Stores the model, builds the popup, lists the stock or waits 0.6 s for
    // the free restock, and starts the opening.
    void setPlayer(PlayerClass* player);
    // Switches the refresh, guide and close buttons, the list and every
    // card whose entry is still in stock; on also ends a pending question.
    void setEnable(bool on);
    // An item card's buy button: opens the purchase popup for that entry.
    void checkBuyItem(int id);
    // The paid refresh was confirmed: tested again against the clock, the
    // restock time and the money, then restocked.
    void sendRefreshItem();

    // The purchase popup's answers.
    void OkNap(int id, int count) override;
    void OpenMess(const char* text) override;
    void CancelNap() override;

    // The slot count fixed at opening.
    int slots() const { return slots_; }
    // The units in stock over every listed entry.
    int stockTotal() const { return stockTotal_; }
    // The item cards in list order.
    const std::vector<eng::RefPtr<AppObject>>& cards() const { return cards_; }
    // The card of a catalogue id, or null.
    AppObject* cardOf(int id) const;
    // The purchase popup, or null.
    ShopViewGo* purchase() const;
    eng::MenuItem* refreshButton() const { return refresh_; }
    eng::MenuItem* guideButton() const { return guide_; }
    eng::MenuItem* closeButton() const { return close_; }
    ListApp* list() const { return list_; }
    eng::Sprite* panel() const { return frame_.panel(); }

private:
    void menuRefreshCallback(eng::MenuItem* sender);
    void menuGuideCallback(eng::MenuItem* sender);
    void menuCloseCallback(eng::MenuItem* sender);
    void updateSecond();
    void updateBegin();
    // Starts a restock: free (the restock time moves on by 600 s) or paid (20 money).
    void beginLoad(bool paid);
    void receiveGetShop();
    void openlistmap();
    void addShopItem(AppObject* row, const ItemObjectOpen& entry, float x, float y);
    void updateCountWar(int delta);
    void sendBuyItem(int id, int count);
    // Turns the shop on again after a step, unless a question or the purchase popup is still open.
    void settle();
    void showCountdown();
    void scheduleCountdown();
    void readTime();
    CharObject* character() const;
    std::string text(int id) const;

    PopupFrame frame_;
    PlayerClass* player_ = nullptr;
    ActionDelegate* delegate_ = nullptr;
    const GameServices* services_ = nullptr;
    ListApp* list_ = nullptr;
    eng::Menu* menu_ = nullptr;
    eng::MenuItem* refresh_ = nullptr;
    eng::MenuItem* guide_ = nullptr;
    eng::MenuItem* close_ = nullptr;
    std::vector<eng::RefPtr<AppObject>> cards_;
    int slots_ = 0;
    int stockTotal_ = 0;
    int64_t clock_ = 0;
    // A refresh question is open; the restock time it was asked at.
    bool asking_ = false;
    uint32_t askedAt_ = 0;
};
