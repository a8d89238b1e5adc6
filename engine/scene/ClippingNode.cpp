/*
 * Draws its children inside the bounding box of a stencil node. The stencil is linked through
 * attachHelper instead of being added as a child, so enter, exit and cleanup are passed on to it
 * by hand, and visit uses it only for its box.
 */
#include "scene/ClippingNode.h"

#include "base/Log.h"
#include "scene/DrawList.h"

namespace eng {

RefPtr<ClippingNode> ClippingNode::create(RefPtr<Node> stencil) { return makeRef<ClippingNode>(std::move(stencil)); }

bool ClippingNode::init(RefPtr<Node> stencil) {
    if (stencil) setStencil(std::move(stencil));
    return true;
}

ClippingNode::~ClippingNode() {
    // Other references may keep the stencil alive, so its link to this node is cleared.
    if (stencil_) attachHelper(stencil_.get(), nullptr);
}

bool ClippingNode::setStencil(RefPtr<Node> stencil) {
    if (stencil && stencil->parent()) {
        ENG_LOGE("ClippingNode: a stencil that already has a parent is refused");
        return false;
    }
    if (stencil_) {
        // The old stencil leaves the running tree while it is still attached.
        if (stencil_->isRunning()) stencil_->onExit();
        attachHelper(stencil_.get(), nullptr);
    }
    stencil_ = std::move(stencil);
    if (stencil_) {
        attachHelper(stencil_.get(), this);
        if (isRunning()) stencil_->onEnter();
    }
    return true;
}

void ClippingNode::onEnter() {
    Node::onEnter();
    // setStencil enters the stencil itself on a running node; the test prevents a second onEnter.
    if (stencil_ && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onExit() {
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    Node::cleanup();
    if (stencil_) stencil_->cleanup();
}

bool ClippingNode::clipRect(Rect& window) const {
    if (!stencil_) return false;
    window = stencil_->worldBox();
    return true;
}

void ClippingNode::visit(DrawList& list, const Affine& parentWorld, uint8_t inherited) const {
    if (!isVisible()) return;
    if (!stencil_) {
        Node::visit(list, parentWorld, inherited);
        return;
    }
    Affine world = parentWorld * nodeToParent();
    Size s = stencil_->contentSize();
    Rect clip = (world * stencil_->nodeToParent()).applyRect(Rect(0, 0, s.width, s.height));
    if (clip.empty() || !list.pushClip(clip)) return;
    // Adding 127 rounds to nearest: 150 * 100 / 255 is 58.8 and gives 59.
    uint8_t own = static_cast<uint8_t>((opacity() * inherited + 127) / 255);
    visitChildrenAndSelf(list, world, own, cascadesOpacity() ? own : inherited);
    list.popClip();
}

}  // namespace eng
