#pragma once
// The card entry popup: the chosen card value with its reward and double
// badge, the six carrier toggles (carrier 1 chosen at first), the PIN and
// serial boxes and the pay button. Pay checks both lengths (4 to 50 bytes),
// locks the popup behind a spinner and posts the card to the card-charging
// gateway over HTTPS; the answer unlocks it again, after reporting to the
// card top-up popup through NaptheDelegate (OkNap(carrier, amount) for an
// accepted card, OpenMess for refusals and connection failures). The PIN
// and serial are never logged. A child of the card top-up popup under tag
// 2000; the request in flight keeps this popup and its parent alive until
// its answer is handled, and each request is answered once.

#include <array>
#include <string>

#include "net/HttpResponse.h"
#include "scene/EditBox.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"
#include "widgets/PopupFrame.h"

class ActionDelegate;
class NaptheDelegate;
class PlayerClass;
struct GameServices;

class OpenGoldNapthe : public eng::Sprite {
public:
    static constexpr int kMenuTag = 110, kTipTag = 70, kPinTag = 71, kSerialTag = 72, kSpinnerTag = 333;
    static constexpr int kPictureTag = 11, kAmountTag = 1, kBadgeTag = 0;
    static constexpr float kAmountLeft = 172, kAmountRoom = 160;  // from the picture to the close button
    static constexpr int kTitleText = 71, kTipValueText = 72, kTipDoubledText = 73, kTipPlainText = 74;
    static constexpr int kPinPlaceholder = 69, kSerialPlaceholder = 70, kBadPinText = 78, kBadSerialText = 79;
    static constexpr int kCarriers = 6;
    static constexpr size_t kMinBytes = 4, kMaxBytes = 50;

    static eng::RefPtr<OpenGoldNapthe> create();
    bool init();
    const char* typeName() const override { return "OpenGoldNapthe"; }
    // Stores the city (texts and toasts).
    void setDelegate(ActionDelegate* delegate) { delegate_ = delegate; }
    // Stores the card top-up popup that hears the answers.
    void setNaptheDelegate(NaptheDelegate* delegate) { napthe_ = delegate; }
    // The outside services the request is sent with; before setPlayer.
    void setServices(const GameServices* services) { services_ = services; }
    // Stores the model, builds the popup and starts the opening.
    void setPlayer(PlayerClass* player);
    // Shows the card value of an index (0 to 5).
    void setValue(int index);
    // Switches the menu (toggles, pay, close) and both boxes.
    void setEnable(bool on);
    // Whether a text is 4 to 50 bytes long.
    static bool checkName(const std::string& text);
    // Sends the card to the gateway.
    void checkNap(const std::string& pin, const std::string& serial);
    // Handles the gateway's answer (game thread).
    void onHttpRequestCompleted(const eng::HttpResponse& response);

    // The chosen carrier (1 to 6).
    int carrier() const { return carrier_; }
    // The carrier toggles, 1 to 6 in order.
    const std::array<eng::MenuItem*, kCarriers>& toggles() const { return toggles_; }
    // The pay button.
    eng::MenuItem* payButton() const { return pay_; }
    // Whether a request is waiting for its answer.
    bool sending() const { return requestInFlight_ != 0; }
    // The panel.
    eng::Sprite* panel() const { return frame_.panel(); }

private:
    void openList();
    void openNap(int carrier);
    void displayTip(const std::string& tip);
    void menuNap1Callback(eng::MenuItem* sender);
    void menuCloseCallback(eng::MenuItem* sender);
    eng::EditBox* box(int tag) const;

    PopupFrame frame_;
    PlayerClass* player_ = nullptr;
    ActionDelegate* delegate_ = nullptr;
    NaptheDelegate* napthe_ = nullptr;
    const GameServices* services_ = nullptr;
    int carrier_ = 0;
    std::array<eng::MenuItem*, kCarriers> toggles_{};
    eng::MenuItem* pay_ = nullptr;
    eng::Menu* menu_ = nullptr;
    unsigned requestSerial_ = 0;
    unsigned requestInFlight_ = 0;
};
