/*
 * Lets the player type a new character name, checks it and charges for it. Pressing the button
 * checks the text and asks the delegate for a dialog; sendChangeName then checks again, takes the
 * price if one is due, stores the name and reports 1. Between the two steps the controls are off,
 * so the player can't edit the text. setPlayer must run first, since it builds the button and,
 * through openList, the edit box.
 */
#include "city/OpenName.h"

#include "base/Log.h"
#include "city/NameRule.h"
#include "shell/codes/ActionCode.h"
#include "shell/root/ActionDelegate.h"
#include "shell/model/PlayerClass.h"
#include "shell/model/Utf8Text.h"
#include "widgets/WidgetLabel.h"
#include "widgets/WidgetStyle.h"

eng::RefPtr<OpenName> OpenName::create() { return eng::makeRef<OpenName>(); }

bool OpenName::init() {
    if (!eng::Sprite::init()) return false;
    frame_.build(this, PanelKind::Small);
    return true;
}

OpenName::~OpenName() = default;

std::string OpenName::text(int id) const { return textOf(delegate_, id); }

void OpenName::setPlayer(PlayerClass* player) {
    if (menu_) {
        ENG_LOGW("rename: already built");
        return;
    }
    player_ = player;
    frame_.showBanner(delegate_, player_);
    const eng::Vec2 titleAt{100, 245};
    frame_.addTitle(text(kTitleText), &titleAt, 100);
    eng::RefPtr<eng::MenuItem> ok = WidgetStyle::textButton("btsmall.png", "btsmall_dis.png", text(kTitleText), 212.5f,
                                                            40, [this](eng::MenuItem* s) { menuNap1Callback(s); });
    ok_ = ok.get();
    menu_ = frame_.addMenu({ok, frame_.makeCloseButton([this](eng::MenuItem* s) { menuCloseCallback(s); })}, kMenuTag);
    openList();
}

void OpenName::openList() {
    if (box_) return;
    eng::Sprite* panel = frame_.panel();
    eng::RefPtr<eng::EditBox> box = eng::EditBox::create({273, 43}, "mvtxt.png");
    box->setPosition(212.5f, 140);
    box->setFont("arial", 18);
    box->setFontColor({0, 0, 0});
    box->setPlaceholder(text(kPlaceholderText));
    box->setReturnType(eng::EditBox::ReturnType::Done);
    box->setText(player_ && player_->character ? player_->character->name : "");
    panel->addChild(box, 300, kBoxTag);
    box_ = box.get();

    eng::RefPtr<WidgetLabel> hint = WidgetLabel::create("");
    hint->setPosition(212.5f, kHintY);
    hint->setColor({255, 0, 0});
    panel->addChild(hint, 300, kHintTag);
    hint_ = hint.get();
    showHint(text(kPlaceholderText));

    if (priceDue()) {
        eng::RefPtr<WidgetLabel> cost = WidgetLabel::create(text(kCostText));
        cost->setScale(0.8f);
        cost->setPosition(175, 100);
        panel->addChild(cost, 100, kPriceTag);
        eng::RefPtr<WidgetLabel> price = WidgetLabel::create(std::to_string(kPrice));
        price->setScale(0.8f);
        price->setPosition(242, 100);
        panel->addChild(price, 100, kPriceTag);
        eng::RefPtr<eng::Sprite> money = WidgetStyle::getSprite(0, "mvmoney.png", 280, 95);
        money->setScale(0.5f);
        panel->addChild(money, 15, 0);
    }
    // Opened last, when the panel has all its children.
    frame_.open();
}

// Also guards its callers: true means that player_ and its character are set.
bool OpenName::priceDue() const {
    if (!player_ || !player_->character) return false;
    // The default name of either language: a language switch keeps the first rename free.
    const std::string& name = player_->character->name;
    return name != text(kDefaultNameText) && name != player_->getOtherText(kDefaultNameText);
}

void OpenName::setEnable(bool on) {
    if (menu_) menu_->setEnabled(on);
    // The edit box isn't part of the menu, so it is switched separately.
    if (box_) box_->setEnabled(on);
}

void OpenName::showHint(const std::string& line) {
    if (!hint_) return;
    hint_->setString(line);
    // The scale is reset before measuring, so a short line after a long one gets its full size
    // back. A line twice as wide as kHintRoom ends at half of kHintScale.
    hint_->setScale(kHintScale);
    // A reason longer than the panel's width shrinks to it.
    const float width = hint_->contentSize().width * kHintScale;
    if (width > kHintRoom) hint_->setScale(kHintScale * kHintRoom / width);
}

// The refused text is dropped from the box, so the player starts the name anew.
void OpenName::refuse(int textId) {
    if (box_) box_->setText("");
    showHint(text(textId));
}

// When the answer is false, the reason has already been shown. A name of 3 bytes, for example,
// gets Length from NameRule, so the box is emptied and the length text appears. Without a player
// the rival list is empty.
bool OpenName::checkName(const std::string& name) {
    static const std::vector<std::string> kNoRivals;
    switch (NameRule::check(name, player_ ? player_->rivalNames : kNoRivals)) {
        case NameRule::Verdict::Length: refuse(kLengthText); return false;
        case NameRule::Verdict::Letters: refuse(kLettersText); return false;
        case NameRule::Verdict::Rival: refuse(kRivalText); return false;
        case NameRule::Verdict::Accepted: return true;
    }
    return false;
}

void OpenName::menuNap1Callback(eng::MenuItem*) {
    if (done_ || frame_.isClosing() || !box_) return;
    // In this method only a refused name turns the controls on again, so they stay off while the
    // dialog is up.
    setEnable(false);
    if (!checkName(box_->getText())) {
        setEnable(true);
        return;
    }
    if (!delegate_) return;
    // player_ needs no test of its own here, because priceDue is true only with a character. Money
    // equal to kPrice is enough. The flag also picks the dialog's text and, inverted, its last
    // argument.
    const bool shortOfMoney = priceDue() && player_->character->money < kPrice;
    delegate_->viewDialog(kReportCode, 0, text(shortOfMoney ? kShortText : kConfirmText).c_str(), !shortOfMoney);
}

void OpenName::sendChangeName() {
    if (done_ || !box_ || !player_ || !player_->character) return;
    CharObject& c = *player_->character;
    const std::string name = box_->getText();
    // The box is off while the dialog shows, so this is the text that passed;
    // it is checked again before anything is stored.
    if (!checkName(name)) {
        setEnable(true);
        return;
    }
    // Must run before the name is replaced, because priceDue judges the character's current name.
    if (priceDue()) {
        if (c.money < kPrice) {
            if (delegate_) delegate_->viewDialog(kReportCode, 0, text(kShortText).c_str(), false);
            return;
        }
        c.money -= kPrice;
        if (delegate_) delegate_->actionDelegate(ActionCode::kDisplay, DisplayPart::kPurse);
    }
    c.name = Utf8Text::cut(name, CharObject::kNameBytes);
    // Set before the report, so later presses and confirms return early.
    done_ = true;
    if (delegate_) delegate_->actionDelegate(kReportCode, 1);
}

void OpenName::menuCloseCallback(eng::MenuItem*) {
    if (done_) return;
    frame_.close(CloseReport::toScene(delegate_, kReportCode), [this] { setEnable(false); });
}
