/*
 * Takes a card's PIN and serial for a chosen carrier, sends them to the gateway and hands the
 * result to the parent popup through napthe_. setPlayer builds the form and setValue then fills in
 * the card value shown. A tap on pay goes through menuNap1Callback, which checks lengths and locks
 * the form, to checkNap, which sends. Answers end in onHttpRequestCompleted, which unlocks the
 * form again. requestInFlight_ holds the number of the request under way, or 0, and lets just one
 * answer through for each.
 */
#include "topup/OpenGoldNapthe.h"

#include "base/Log.h"
#include "net/HttpClient.h"
#include "scene/RepeatForever.h"
#include "scene/RotateBy.h"
#include "shell/root/ActionDelegate.h"
#include "shell/root/GameServices.h"
#include "shell/root/NaptheDelegate.h"
#include "shell/model/PlayerClass.h"
#include "topup/CardGatewayAnswer.h"
#include "topup/CardGatewayRequest.h"
#include "topup/OpenGold.h"
#include "topup/TopupSettings.h"
#include "widgets/WidgetLabel.h"
#include "widgets/WidgetStyle.h"

namespace {

constexpr float kTipScale = 0.8f, kTipWidth = 390;

struct Carrier {
    const char* name;
    float x, y;
};
// The position is the carrier number less one: entry 0 is carrier 1, the number passed to openNap
// and on to the gateway request. The name also makes the picture names, as in "ntviettel.png".
const Carrier kCarrierLook[] = {{"viettel", 80, 315},  {"vms", 207.5f, 315},   {"vnp", 335, 315},
                                {"vnm", 80, 250},      {"vcoin", 207.5f, 250}, {"gate", 335, 250}};

}  // namespace

eng::RefPtr<OpenGoldNapthe> OpenGoldNapthe::create() { return eng::makeRef<OpenGoldNapthe>(); }

bool OpenGoldNapthe::init() {
    if (!eng::Sprite::init()) return false;
    frame_.build(this, PanelKind::Medium);
    return true;
}

// Looks at the length in bytes only, both limits included; digits and letters are not told apart.
// The same limits serve the PIN and the serial.
bool OpenGoldNapthe::checkName(const std::string& text) { return text.size() >= kMinBytes && text.size() <= kMaxBytes; }

eng::EditBox* OpenGoldNapthe::box(int tag) const {
    return panel() ? dynamic_cast<eng::EditBox*>(panel()->getChildByTag(tag)) : nullptr;
}

// Goes on to openList, so one call builds the toggles, the tip, both boxes and the opening. A
// second call is turned away by menu_.
void OpenGoldNapthe::setPlayer(PlayerClass* player) {
    if (menu_) {
        ENG_LOGW("card entry: already built");
        return;
    }
    player_ = player;
    auto text = [this](int id) { return textOf(delegate_, id); };
    eng::Vec2 titleAt{80, 420};
    frame_.addTitle(text(kTitleText), &titleAt);

    std::vector<eng::RefPtr<eng::MenuItem>> items;
    for (int k = 1; k <= kCarriers; ++k) {
        const Carrier& look = kCarrierLook[k - 1];
        const std::string name = std::string("nt") + look.name;
        // The plain picture goes to the disabled state and the "_dis" one to the normal state,
        // because openNap disables the toggle of the chosen carrier and that one should look lit.
        eng::RefPtr<eng::MenuItem> toggle = eng::MenuItem::createWithFrames(
            name + "_dis.png", "", name + ".png", [this, k](eng::MenuItem*) { openNap(k); });
        toggle->setPosition(look.x, look.y);
        toggles_[static_cast<size_t>(k - 1)] = toggle.get();
        items.push_back(toggle);
    }
    eng::RefPtr<eng::MenuItem> pay = WidgetStyle::textButton("btsmall.png", "btsmall_dis.png", text(kTitleText), 212.5f,
                                                             40, [this](eng::MenuItem* s) { menuNap1Callback(s); });
    pay_ = pay.get();
    items.push_back(pay);
    eng::Vec2 closeAt{366, 392};
    items.push_back(frame_.makeCloseButton([this](eng::MenuItem* s) { menuCloseCallback(s); }, &closeAt));
    menu_ = frame_.addMenu(items, kMenuTag);
    openList();
}

void OpenGoldNapthe::openList() {
    eng::Sprite* panel = frame_.panel();
    eng::RefPtr<WidgetLabel> tip = WidgetLabel::create("");
    tip->setScale(kTipScale);
    tip->setColor(eng::Color3B(255, 0, 255));
    tip->setPosition(212.5f, 205);
    panel->addChild(tip, 100, kTipTag);
    // The columns are the box's tag, its y position and its placeholder text.
    const int boxes[][3] = {{kPinTag, 155, kPinPlaceholder}, {kSerialTag, 100, kSerialPlaceholder}};
    for (const auto& b : boxes) {
        eng::RefPtr<eng::EditBox> edit = eng::EditBox::create(eng::Size(273, 43), "mvtxt.png");
        edit->setPosition(212.5f, static_cast<float>(b[1]));
        edit->setFont("arial", 18);
        edit->setFontColor(eng::Color3B(0, 0, 0));
        edit->setPlaceholder(textOf(delegate_, b[2]));
        edit->setReturnType(eng::EditBox::ReturnType::Done);
        panel->addChild(edit, 300, b[0]);
    }
    frame_.open();
    // Needs toggles_ filled, which setPlayer has done before calling openList. It selects a
    // carrier from the start, so a card can be sent without touching a toggle.
    openNap(1);
}

// Call after setPlayer: the bonus flag and the language come from the player, and displayTip
// writes into a label that openList creates. It changes only what is shown; the chosen index is
// not used when the card is sent.
void OpenGoldNapthe::setValue(int index) {
    eng::Sprite* panel = frame_.panel();
    CharObject* c = player_ ? player_->character.get() : nullptr;
    const int amount = OpenGold::amount(index);
    bool* flag = c ? OpenGold::doubleFlag(*c, index) : nullptr;
    const bool doubled = flag && *flag;
    // The old picture, amount and badge go first, so a second call replaces them instead of
    // stacking new ones under the same tags.
    panel->removeChildByTag(kPictureTag, true);
    panel->removeChildByTag(kAmountTag, true);
    panel->removeChildByTag(kBadgeTag, true);
    // Small enough to sit between the title plate and the carrier toggles.
    eng::RefPtr<eng::Sprite> picture =
        WidgetStyle::getSprite(kPictureTag, WidgetStyle::line("napthe%d.png", index + 1), 120, 375);
    picture->setScale(0.75f);
    panel->addChild(picture, 5, kPictureTag);
    const int language = player_ ? player_->languge : 0;
    // Right of the picture, made smaller when needed to end short of the close button.
    eng::RefPtr<WidgetLabel> label =
        WidgetStyle::leftLabelWithin(OpenGold::amountText(amount, language), kAmountLeft, 380, kAmountRoom, 1.0f);
    label->setColor(eng::Color3B(0, 255, 0));
    panel->addChild(label, 400, kAmountTag);
    auto text = [this](int id) { return std::string(textOf(delegate_, id)); };
    if (doubled) panel->addChild(WidgetStyle::getSprite(kBadgeTag, "mvx2.png", 40, 375), 15, kBadgeTag);
    // Uses the rate that OpenGold credits, one unit per 100 VND: 50000 is announced as 500, with
    // the doubled wording while the bonus is still there.
    displayTip(text(kTitleText) + OpenGold::grouped(amount, language) + text(kTipValueText) + std::to_string(amount / 100) +
               text(doubled ? kTipDoubledText : kTipPlainText));
}

// Does nothing until openList has added the label, so the order of calls decides whether a tip
// appears.
void OpenGoldNapthe::displayTip(const std::string& tip) {
    auto* l = dynamic_cast<WidgetLabel*>(frame_.panel()->getChildByTag(kTipTag));
    if (!l) return;
    l->setString(tip);
    // One line between the toggles and the boxes: a long tip is made smaller.
    const float w = l->contentSize().width;
    // The width is taken before scaling. A tip 450 wide needs 360 at scale 0.8 and keeps it; one
    // 600 wide would need 480, so it gets 390 / 600 = 0.65.
    l->setScale(w * kTipScale > kTipWidth ? kTipWidth / w : kTipScale);
}

// Makes the toggles act as a radio group: the chosen one is disabled, which marks it and stops it
// from being tapped again, and the other five are enabled.
void OpenGoldNapthe::openNap(int carrier) {
    carrier_ = carrier;
    for (int k = 1; k <= kCarriers; ++k)
        if (eng::MenuItem* t = toggles_[static_cast<size_t>(k - 1)]) t->setEnabled(k != carrier);
}

// Switches the menu as a whole and leaves the single toggles alone, since their own state shows
// the chosen carrier.
void OpenGoldNapthe::setEnable(bool on) {
    if (menu_) menu_->setEnabled(on);
    for (int tag : {kPinTag, kSerialTag})
        if (eng::EditBox* b = box(tag)) b->setEnabled(on);
}

// Checks the PIN before the serial and stops at the first bad one. Only the failing box is
// emptied, so the other entry need not be typed again.
void OpenGoldNapthe::menuNap1Callback(eng::MenuItem*) {
    eng::EditBox* pin = box(kPinTag);
    eng::EditBox* serial = box(kSerialTag);
    if (!pin || !serial || sending()) return;
    if (!checkName(pin->getText())) {
        if (delegate_) delegate_->openMessage(delegate_->getText(kBadPinText));
        pin->setText("");
        return;
    }
    if (!checkName(serial->getText())) {
        if (delegate_) delegate_->openMessage(delegate_->getText(kBadSerialText));
        serial->setText("");
        return;
    }
    // The lock and the spinner must be in place before checkNap, which can finish within the call
    // when nothing can be sent. Its cleanup removes the spinner and unlocks the form; in the
    // opposite order both would stay.
    setEnable(false);
    eng::RefPtr<eng::Sprite> spinner = WidgetStyle::getSprite(kSpinnerTag, "mvloading.png", 212.5f, 210);
    spinner->runAction(eng::RepeatForever::create(eng::RotateBy::create(0.8, 90)));
    frame_.panel()->addChild(spinner, 300, kSpinnerTag);
    checkNap(pin->getText(), serial->getText());
}

// Ends in one of three ways: no client, a refused setting, or a request on its way. The first two
// finish before the method returns, the third through the callback.
void OpenGoldNapthe::checkNap(const std::string& pin, const std::string& serial) {
    // The number is raised for each attempt, so an answer can be told apart from that of an
    // earlier request.
    const unsigned serialNo = ++requestSerial_;
    requestInFlight_ = serialNo;
    eng::HttpClient* http = services_ ? services_->http : nullptr;
    // A made-up response that could not connect goes through the normal handler, so spinner,
    // message and unlocking are dealt with there, and the typed card is kept.
    if (!http) {
        ENG_LOGW("card entry: no HTTP client in this run; the card is not sent");
        eng::HttpResponse none;
        none.transferCode = eng::HttpResponse::kCouldNotConnect;
        onHttpRequestCompleted(none);
        return;
    }
    const TopupSettings settings = TopupSettings::load(services_->files, services_->gatewayUrl);
    // A reference code is made for each attempt from the clock and a random draw, and the same one
    // goes into the check and into the body.
    const std::string ref =
        CardGatewayRequest::refCode(static_cast<long long>(services_->clock.now()), services_->random.uniform());
    const std::string refused = CardGatewayRequest::refusal(settings.gateway, pin, serial, carrier_, ref);
    if (!refused.empty()) {
        // A setting the gateway cannot take: nothing leaves, the typed card stays for later.
        ENG_LOGE("card entry: the card is not sent: %s", refused.c_str());
        // This way out bypasses onHttpRequestCompleted and so has to undo the lock itself. With
        // the number left standing, the form would still count as waiting for an answer.
        requestInFlight_ = 0;
        frame_.panel()->removeChildByTag(kSpinnerTag, true);
        if (napthe_ && delegate_) napthe_->OpenMess(delegate_->getText(CardGatewayAnswer::kFailedText));
        setEnable(true);
        return;
    }
    eng::HttpRequest request;
    request.url = settings.gateway.url;
    request.body = CardGatewayRequest::body(settings.gateway, pin, serial, carrier_, ref);
    request.tag = "card charge";
    // The request holds this popup and its parent until the answer is handled.
    eng::RefPtr<OpenGoldNapthe> self(this);
    eng::RefPtr<eng::Node> parent(this->parent());
    request.keepAlive = std::make_shared<std::pair<eng::RefPtr<OpenGoldNapthe>, eng::RefPtr<eng::Node>>>(self, parent);
    OpenGoldNapthe* target = this;
    // The callback holds a bare pointer and relies on keepAlive in the same request to keep the
    // popup in being. The comparison drops an answer whose request is no longer the one under way.
    request.callback = [target, serialNo](const eng::HttpResponse& r) {
        if (target->requestInFlight_ != serialNo) return;
        target->onHttpRequestCompleted(r);
    };
    ENG_LOGI("card entry: a card of carrier %d sent to the gateway", carrier_);
    http->send(std::move(request));
}

void OpenGoldNapthe::onHttpRequestCompleted(const eng::HttpResponse& response) {
    // One answer per request: a late or repeated one changes nothing.
    if (!requestInFlight_) return;
    // Cleared before the answer is handled, so a repeated call stops at the test above and cannot
    // credit the card twice.
    requestInFlight_ = 0;
    // OkNap makes OpenGold remove this popup from its parent. Without this reference the popup
    // could be destroyed there, and the setEnable at the end would touch freed memory.
    eng::RefPtr<OpenGoldNapthe> keep(this);
    frame_.panel()->removeChildByTag(kSpinnerTag, true);
    const CardGatewayAnswer answer = CardGatewayAnswer::read(response);
    auto message = [this](int id) {
        if (napthe_ && delegate_) napthe_->OpenMess(delegate_->getText(id));
    };
    if (answer.kind == CardGatewayAnswer::Kind::NoConnection) {
        message(answer.messageText);
    } else {
        // Any answer other than a missing connection empties both boxes, whether the card was
        // accepted or not. After a failed connection the entries stay, so the player can try
        // again.
        for (int tag : {kPinTag, kSerialTag})
            if (eng::EditBox* b = box(tag)) b->setText("");
        if (answer.kind == CardGatewayAnswer::Kind::Accepted) {
            ENG_LOGI("card entry: the gateway accepted a card of %d VND", answer.amount);
            // Passes on the amount the gateway reports, not the value picked in setValue, so a
            // player who opened the 20000 card but typed one of 50000 is credited for 50000.
            if (napthe_) napthe_->OkNap(carrier_, answer.amount);
        } else {
            message(answer.messageText);
        }
    }
    setEnable(true);
}

void OpenGoldNapthe::menuCloseCallback(eng::MenuItem*) {
    // No closing while a request is under way, so the answer still finds the form open.
    if (sending()) return;
    frame_.close(CloseReport::toParent(napthe_), [this] { setEnable(false); });
}
