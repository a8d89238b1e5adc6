/*
 * Owns up to three pictures outside the child list and forwards enter, exit, cleanup and colour to
 * them by hand. All of them are installed through adopt(), which links a picture to the item and
 * matches its running state. Drawing asks shownImage() for the one picture that fits the enabled
 * and pressed flags, so changing a flag is enough to change the look.
 */
#include "scene/MenuItem.h"

#include "base/Log.h"
#include "scene/Sprite.h"

namespace eng {

RefPtr<MenuItem> MenuItem::create(RefPtr<Node> normal, RefPtr<Node> selected, RefPtr<Node> disabled, Callback callback) {
    return makeRef<MenuItem>(std::move(normal), std::move(selected), std::move(disabled), std::move(callback));
}

RefPtr<MenuItem> MenuItem::createWithFrames(const std::string& normal, const std::string& selected,
                                            const std::string& disabled, Callback callback) {
    auto pic = [](const std::string& name) { return name.empty() ? RefPtr<Node>() : RefPtr<Node>(Sprite::create(name)); };
    return create(pic(normal), pic(selected), pic(disabled), std::move(callback));
}

bool MenuItem::init(RefPtr<Node> normal, RefPtr<Node> selected, RefPtr<Node> disabled, Callback callback) {
    callback_ = std::move(callback);
    // Returns before the anchor and size are set. Pictures added later do not enable the item;
    // that takes a setEnabled(true).
    if (!normal && !selected && !disabled) {
        enabled_ = false;
        return true;
    }
    setAnchorPoint({0.5f, 0.5f});
    adopt(normal_, std::move(normal));
    adopt(selected_, std::move(selected));
    adopt(disabled_, std::move(disabled));
    sizeFromNormal();
    return true;
}

MenuItem::~MenuItem() {
    // A picture may be held elsewhere and outlive the item, so its link back is cleared here.
    for (RefPtr<Node>* p : {&normal_, &selected_, &disabled_})
        if (*p) attachHelper(p->get(), nullptr);
}

bool MenuItem::adopt(RefPtr<Node>& slot, RefPtr<Node> picture) {
    // A refusal leaves the slot with its old picture, and the false result tells the setters to
    // keep the size.
    if (picture && picture->parent()) {
        ENG_LOGE("MenuItem: a picture that already has a parent is refused");
        return false;
    }
    if (slot) {
        // The old picture exits while still attached, and only then is unlinked.
        if (slot->isRunning()) slot->onExit();
        attachHelper(slot.get(), nullptr);
    }
    slot = std::move(picture);
    if (slot) {
        attachHelper(slot.get(), this);
        // A picture given to a running item must enter at once, as the item's own onEnter() has
        // already passed.
        if (isRunning()) slot->onEnter();
        // With anchor and position both at zero, the picture's bottom-left corner lies on the
        // item's origin, whatever anchor it came with.
        slot->setAnchorPoint({0, 0});
        slot->setPosition(0, 0);
        slot->setColor(color());
    }
    return true;
}

void MenuItem::sizeFromNormal() { Node::setContentSize(normal_ ? normal_->contentSize() : Size()); }

void MenuItem::setNormalImage(RefPtr<Node> picture) {
    if (adopt(normal_, std::move(picture))) sizeFromNormal();
}

void MenuItem::setSelectedImage(RefPtr<Node> picture) {
    // A new selected picture also resets the size to the normal one's: an item set by hand to
    // 200x80 with a 100x40 normal picture goes back to 100x40.
    if (adopt(selected_, std::move(picture))) sizeFromNormal();
}

void MenuItem::setDisabledImage(RefPtr<Node> picture) {
    if (adopt(disabled_, std::move(picture))) sizeFromNormal();
}

Node* MenuItem::shownImage() const {
    // A disabled item without a disabled picture falls through, so it can still show its selected
    // picture while pressed.
    if (!enabled_ && disabled_) return disabled_.get();
    if (pressed_ && selected_) return selected_.get();
    return normal_.get();
}

void MenuItem::activate() {
    if (!callback_) return;
    // The call-back may drop the last other reference to this item; this one lasts until the call
    // returns.
    RefPtr<MenuItem> keep(this);
    Callback cb = callback_;  // the call-back may replace itself
    cb(this);
}

void MenuItem::onEnter() {
    Node::onEnter();
    // The isRunning() test keeps a picture that is already running from entering twice.
    for (RefPtr<Node>* p : {&normal_, &selected_, &disabled_})
        if (*p && !(*p)->isRunning()) (*p)->onEnter();
}

void MenuItem::onExit() {
    // Pictures exit before the item itself, the reverse of onEnter().
    for (RefPtr<Node>* p : {&normal_, &selected_, &disabled_})
        if (*p && (*p)->isRunning()) (*p)->onExit();
    Node::onExit();
}

void MenuItem::cleanup() {
    Node::cleanup();
    for (RefPtr<Node>* p : {&normal_, &selected_, &disabled_})
        if (*p) (*p)->cleanup();
}

void MenuItem::setContentSize(Size s) { Node::setContentSize(s); }

void MenuItem::setColor(Color3B c) {
    // The item stores the colour too, so that adopt() can give it to pictures set later.
    Node::setColor(c);
    for (RefPtr<Node>* p : {&normal_, &selected_, &disabled_})
        if (*p) (*p)->setColor(c);
}

std::string MenuItem::frameName() const {
    Node* shown = shownImage();
    return shown ? shown->frameName() : std::string();
}

void MenuItem::drawSelf(DrawList& list, const Affine& world, uint8_t opacity) const {
    // Visiting the picture draws it with any children of its own, under the item's transform and
    // opacity.
    if (Node* shown = shownImage()) shown->visit(list, world, opacity);
}

}  // namespace eng
