/*
 * Gives a list row its picture and its single button, and turns a tap into the delegate's
 * actionDelegate call. setDelegate comes first because addButton reads the caption through the
 * delegate; the methods that change the button do nothing until it exists.
 */
#include "widgets/AppObject.h"

#include "base/Log.h"
#include "shell/root/ActionDelegate.h"
#include "widgets/WidgetLabel.h"

eng::RefPtr<AppObject> AppObject::create() { return eng::makeRef<AppObject>(); }

bool AppObject::init() { return eng::Sprite::init(); }

void AppObject::setPro(const std::string& frame, int x, int y) {
    setSpriteFrame(frame);
    setPosition(float(x), float(y));
    setAnchorPoint({0, 0});
}

void AppObject::setDelegate(ActionDelegate* delegate, int code) {
    delegate_ = delegate;
    code_ = code;
}

void AppObject::addButton(const std::string& normal, const std::string& disabled, int textId, int x, int y,
                          bool enabled) {
    // A second button is refused, so button_ keeps pointing at the first one and its caption.
    if (button_) {
        ENG_LOGW("list row %d already has a button", id);
        return;
    }
    eng::RefPtr<eng::MenuItem> item =
        eng::MenuItem::createWithFrames(normal, "", "", [this](eng::MenuItem* s) { menuButtonCallback(s); });
    if (!enabled) {
        item->setDisabledImage(eng::Sprite::create(disabled));
        item->setEnabled(false);
    }
    item->setPosition(float(x), float(y));
    if (textId > 0) {
        eng::RefPtr<WidgetLabel> label = WidgetLabel::create(textOf(delegate_, textId));
        label->setScale(0.8f);
        label->setPosition(60, 33);
        item->addChild(label, 20, kCaptionTag);
    }
    button_ = item.get();
    addChild(eng::Menu::create({item}), 5, kMenuTag);
}

// Code and id are read at the moment of the tap, so an id assigned after addButton is still the
// one reported.
void AppObject::menuButtonCallback(eng::MenuItem*) {
    if (delegate_) delegate_->actionDelegate(code_, id);
}

void AppObject::setEnable(bool on) {
    // buttonEnabled starts false and addButton does not set it, so the owner must set it before
    // this has any effect.
    if (buttonEnabled && button_) button_->setEnabled(on);
}

void AppObject::setDisable(const std::string& frame) {
    if (!button_) return;
    button_->setDisabledImage(eng::Sprite::create(frame));
    button_->setEnabled(false);
}

void AppObject::setButtonScale(float s) {
    if (button_) button_->setScale(s);
}

void AppObject::setButtonText(int textId) {
    if (!button_) return;
    // A button made with textId 0 has no caption child, so the cast gives null and nothing
    // changes.
    auto* label = dynamic_cast<WidgetLabel*>(button_->getChildByTag(kCaptionTag));
    if (label) label->setString(textOf(delegate_, textId));
}

bool AppObject::isButtonEnable() const { return button_ && button_->isEnabled(); }
