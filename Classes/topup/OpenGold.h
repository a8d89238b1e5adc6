#pragma once
// The card top-up popup: the six prepaid-card values (10000 to 500000 VND),
// each marked while its one-time double bonus is there, and the VIP block.
// A card value opens the card entry popup for it as this popup's child;
// when that popup reports a card the gateway accepted, this popup credits
// the open character one unit of money and one top-up point per 100 VND of
// the reported value (doubled once per card value), shows the toast in the
// player's language, drops the used badge, turns the advertisements off and
// asks the city to save the character records. Held by the city under
// PopupTag::kCardTopUp; it reports (ActionCode::kCardTopUpRow, index) for a
// card value and (kCardTopUp, 0) when closed.

#include <string>
#include <vector>

#include "scene/Menu.h"
#include "scene/Sprite.h"
#include "shell/codes/ActionCode.h"
#include "shell/codes/ChildTag.h"
#include "shell/codes/PopupTag.h"
#include "shell/root/NaptheDelegate.h"
#include "topup/VipPanel.h"
#include "widgets/AppObject.h"
#include "widgets/ListApp.h"
#include "widgets/PopupFrame.h"

class ActionDelegate;
class PlayerClass;
struct CharObject;
struct GameServices;

class OpenGold : public eng::Sprite, public NaptheDelegate {
public:
    static constexpr int kTag = PopupTag::kCardTopUp, kCardCode = ActionCode::kCardTopUpRow, kEntryTag = ChildTag::kCardEntry,
                         kEntryZ = 1000;
    static constexpr int kMenuTag = 222, kListTag = 13, kBadgeTag = 12;
    static constexpr int kTitleText = 71;
    // The toast's pieces: "Nạp thẻ ", "VND thành công.", "Nhận ", " x2 vàng", " vàng".
    static constexpr int kToastTopUp = 287, kToastDone = 288, kToastGot = 289, kToastDoubled = 290, kToastPlain = 291;
    static constexpr int kCardValues = 6;
    static constexpr float kAmountRoom = 110;  // of the card's 150

    // The amount in VND of card value index 0 to 5, 0 for any other.
    static int amount(int index);
    // An amount as the player reads money: thousands grouped by a dot in
    // Vietnamese (language 1) and a comma in English ("500.000", "500,000").
    static std::string grouped(int amount, int language);
    // The same with its currency: "500.000 VND", "500,000 VND".
    static std::string amountText(int amount, int language);
    // The double-bonus flag of card value index 0 to 5, or null.
    static bool* doubleFlag(CharObject& c, int index);

    static eng::RefPtr<OpenGold> create();
    bool init();
    const char* typeName() const override { return "OpenGold"; }
    // Stores the city (texts and reports); before setPlayer.
    void setDelegate(ActionDelegate* delegate) { delegate_ = delegate; }
    // The outside services the card entry popup sends with; before setPlayer.
    void setServices(const GameServices* services) { services_ = services; }
    // Stores the model, builds the popup and starts the opening.
    void setPlayer(PlayerClass* player);
    // Switches every button of the popup and of an open card entry popup.
    void setEnable(bool on);
    // Opens the card entry popup for a card value index.
    void setOpenGold(int index);
    // Credits a card the gateway accepted (amount in VND; the carrier is not used).
    void receiveNapthe(int carrier, int amount);

    // The card entry popup's answers.
    void OkNap(int carrier, int amount) override;
    void OpenMess(const char* text) override;
    void CancelNap() override;

    // The card value cells in order.
    const std::vector<eng::RefPtr<AppObject>>& cells() const { return cells_; }
    // The VIP block.
    VipPanel& vip() { return vip_; }
    // The panel.
    eng::Sprite* panel() const { return frame_.panel(); }

private:
    void openlistmap();
    void addShopItem(AppObject* row, int index, float x, float y);
    void menuCloseCallback(eng::MenuItem* sender);

    PopupFrame frame_;
    VipPanel vip_;
    PlayerClass* player_ = nullptr;
    ActionDelegate* delegate_ = nullptr;
    const GameServices* services_ = nullptr;
    ListApp* list_ = nullptr;
    eng::Menu* menu_ = nullptr;
    std::vector<eng::RefPtr<AppObject>> cells_;
};
