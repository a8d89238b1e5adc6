#pragma once
// A button of a menu: a normal picture and optional selected and disabled
// pictures (each replaceable at any time), an enabled flag and a call-back
// that receives the item. The disabled picture shows while disabled (if
// there is one), else the selected picture while pressed (if any), else the
// normal one; the picture counts as the item's own picture in draw order.
// Size = the normal picture's until set by hand; setting a picture resets
// it. An item made with no picture starts disabled with anchor (0,0) and
// size 0. Anchor (0.5,0.5) otherwise. The pictures are not children, but
// enter, exit and clean up with the item. Children of a Menu; held like
// any node.

#include <functional>
#include <string>

#include "scene/Node.h"

namespace eng {

class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem*)>;

    // An item from picture nodes (any may be null).
    static RefPtr<MenuItem> create(RefPtr<Node> normal, RefPtr<Node> selected = {}, RefPtr<Node> disabled = {},
                                   Callback callback = {});
    // An item from frame names (an empty name: no such picture).
    static RefPtr<MenuItem> createWithFrames(const std::string& normal, const std::string& selected,
                                             const std::string& disabled, Callback callback = {});
    // Initialises it.
    bool init(RefPtr<Node> normal, RefPtr<Node> selected, RefPtr<Node> disabled, Callback callback);
    const char* typeName() const override { return "MenuItem"; }

    // Replaces the normal picture (size follows it).
    void setNormalImage(RefPtr<Node> picture);
    // Replaces the selected picture.
    void setSelectedImage(RefPtr<Node> picture);
    // Replaces the disabled picture.
    void setDisabledImage(RefPtr<Node> picture);
    // The normal picture.
    Node* normalImage() const { return normal_.get(); }
    // The selected picture.
    Node* selectedImage() const { return selected_.get(); }
    // The disabled picture.
    Node* disabledImage() const { return disabled_.get(); }
    // The picture drawn now, or null.
    Node* shownImage() const;

    // Enables or disables the item.
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const override { return enabled_; }
    // Whether it is pressed.
    bool isSelected() const { return pressed_; }
    // Shows the pressed state.
    void selected() { pressed_ = true; }
    // Leaves the pressed state.
    void unselected() { pressed_ = false; }
    // Calls the call-back with the item (held for the call).
    void activate();
    // Replaces the call-back.
    void setCallback(Callback callback) { callback_ = std::move(callback); }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void setContentSize(Size s) override;
    void setColor(Color3B c) override;
    std::string frameName() const override;
    void drawSelf(DrawList& list, const Affine& world, uint8_t opacity) const override;

    ~MenuItem() override;

private:
    bool adopt(RefPtr<Node>& slot, RefPtr<Node> picture);
    void sizeFromNormal();
    RefPtr<Node> normal_, selected_, disabled_;
    Callback callback_;
    bool enabled_ = true;
    bool pressed_ = false;
};

}  // namespace eng
