#pragma once
// Draws its children only inside the window rectangle of its stencil's
// world box, intersected with any clip in force; an empty rectangle (a
// stencil scaled to 0) skips the subtree. The stencil hangs on the
// clipping node without being a child: it follows the node's transform,
// enters and exits with it and runs actions, but is never drawn or hit.
// Touches outside the rectangle miss everything under it. Without a
// stencil nothing is clipped. Held like any node.

#include "scene/Node.h"

namespace eng {

class ClippingNode : public Node {
public:
    // A clipping node with a stencil (which must have no parent).
    static RefPtr<ClippingNode> create(RefPtr<Node> stencil = {});
    // Initialises it.
    bool init(RefPtr<Node> stencil);
    const char* typeName() const override { return "ClippingNode"; }
    // Replaces the stencil; false when it already has a parent.
    bool setStencil(RefPtr<Node> stencil);
    // The stencil, or null.
    Node* stencil() const { return stencil_.get(); }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    bool clipRect(Rect& window) const override;
    void visit(DrawList& list, const Affine& parentWorld, uint8_t inherited) const override;
    ~ClippingNode() override;

private:
    RefPtr<Node> stencil_;
};

}  // namespace eng
