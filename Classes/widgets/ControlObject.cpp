/*
 * Makes a slot's pictures in setPro and later swaps their frames in place, so setNormal and
 * setSelected have no effect before a sprite exists.
 */
#include "widgets/ControlObject.h"

eng::RefPtr<ControlObject> ControlObject::create() { return eng::makeRef<ControlObject>(); }

bool ControlObject::init() { return eng::MenuItem::init(nullptr, nullptr, nullptr, {}); }

void ControlObject::setPro(int tag, const std::string& normal, const std::string& selected, void*,
                           Callback callback, float x, float y) {
    setTag(tag);
    setNormalImage(eng::Sprite::create(normal));
    if (!selected.empty()) setSelectedImage(eng::Sprite::create(selected));
    setCallback(std::move(callback));
    setPosition(x, y);
}

void ControlObject::setNormal(const std::string& frame) {
    if (auto* s = dynamic_cast<eng::Sprite*>(normalImage())) s->setSpriteFrame(frame);
}

void ControlObject::setSelected(const std::string& frame) {
    if (auto* s = dynamic_cast<eng::Sprite*>(selectedImage())) s->setSpriteFrame(frame);
}

void ControlObject::setIcon(const std::string& frame) {
    // icon is a plain pointer, so an owner that removes the child must clear or replace it before
    // the next call.
    if (icon) icon->setSpriteFrame(frame);
}
