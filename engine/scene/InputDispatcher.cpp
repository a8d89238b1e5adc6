/*
 * Routes touches through claims and keys through an optional focus. A touch that begins is offered
 * to receivers until one claims it; later events with the same id look up that claim and go
 * straight to its receiver, and any phase but Moved removes it. Claims and focus hold references,
 * and state is updated before most call-backs run, since a receiver may change the tree, the
 * claims or the focus from inside its call.
 */
#include "scene/InputDispatcher.h"

#include <algorithm>

#include "scene/Node.h"

namespace eng {

void InputDispatcher::collectTouch(Node* n, std::vector<Node*>& out) {
    if (!n->isVisible()) return;
    const auto& kids = n->children();
    size_t i = 0;
    // Children with negative z go before the node and the rest after it, giving back-to-front
    // order. The split relies on children being sorted by z: with z values -1, 0, 2 the result is
    // child -1, the node, child 0, child 2.
    for (; i < kids.size() && kids[i]->zOrder() < 0; ++i) collectTouch(kids[i].get(), out);
    if (n->isTouchReceiver()) out.push_back(n);
    for (; i < kids.size(); ++i) collectTouch(kids[i].get(), out);
}

// Unlike collectTouch(), this has no visibility test, so a hidden node can still receive keys.
void InputDispatcher::collectKey(Node* n, std::vector<Node*>& out) {
    const auto& kids = n->children();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->zOrder() < 0; ++i) collectKey(kids[i].get(), out);
    if (n->isKeyReceiver()) out.push_back(n);
    for (; i < kids.size(); ++i) collectKey(kids[i].get(), out);
}

void InputDispatcher::touch(Node* root, TouchPhase phase, int id, Vec2 window) {
    auto it = std::find_if(claims_.begin(), claims_.end(), [&](const Claim& c) { return c.id == id; });
    if (phase == TouchPhase::Began) {
        if (it != claims_.end()) {
            // A finger that begins again without ending: the old touch is cancelled.
            Claim old = *it;
            // The claim goes before the call-back, which may itself change claims_ and would
            // invalidate the iterator.
            claims_.erase(it);
            if (old.receiver->isRunning() && old.receiver->isTouchReceiver()) old.receiver->touchCancelled(old.touch);
        }
        if (!root || !root->isRunning()) return;
        std::vector<Node*> receivers;
        collectTouch(root, receivers);
        // Reversing the list puts the front-most receiver first. The references keep nodes alive
        // even if an earlier receiver removes them from the tree.
        std::vector<RefPtr<Node>> held(receivers.rbegin(), receivers.rend());
        Touch t;
        t.id = id;
        t.location = t.previous = t.start = window;
        Node* claimedBy = nullptr;
        for (auto& r : held) {
            // An earlier touchBegan() may have stopped this node or switched its touches off since
            // the list was built.
            if (!r->isRunning() || !r->isTouchReceiver()) continue;
            if (r->touchBegan(t)) {
                claims_.push_back({id, r, t});
                claimedBy = r.get();
                break;
            }
        }
        // Focus survives only if its holder claimed this touch; a touch nobody claims ends it too.
        if (focus_ && claimedBy != focus_.get()) loseFocus();
        return;
    }
    if (it == claims_.end()) return;
    // After a begin at (10,10) and a move to (15,10), previous is (10,10) and location (15,10),
    // while start keeps the first point.
    it->touch.previous = it->touch.location;
    it->touch.location = window;
    // Work on a copy from here: the erase below, or a call-back that changes claims_, would leave
    // the iterator dangling.
    Claim c = *it;
    if (phase != TouchPhase::Moved) claims_.erase(it);
    bool live = c.receiver->isRunning() && c.receiver->isTouchReceiver();
    if (!live) {
        if (phase == TouchPhase::Moved) {
            // A Moved event has not erased its claim yet, so a dead receiver's claim is dropped
            // here and later events for this id are ignored.
            claims_.erase(std::remove_if(claims_.begin(), claims_.end(), [&](const Claim& x) { return x.id == id; }),
                          claims_.end());
        }
        c.receiver->touchAbandoned(c.touch);
        return;
    }
    switch (phase) {
        case TouchPhase::Moved: c.receiver->touchMoved(c.touch); break;
        case TouchPhase::Ended: c.receiver->touchEnded(c.touch); break;
        case TouchPhase::Cancelled: c.receiver->touchCancelled(c.touch); break;
        case TouchPhase::Began: break;
    }
}

void InputDispatcher::key(Node* root, Key k, bool pressed, bool repeat) {
    if (repeat) return;
    // A holder that has left the running tree loses the focus without its onLost call.
    if (focus_ && !focus_->isRunning()) clearKeyFocus(focus_.get());
    if (focus_) {
        // Recorded before delivery because keyPressed() may end the focus, and the release must
        // still find the key here.
        if (pressed) focusPressed_.insert(k);
        else focusPressed_.erase(k);
        RefPtr<Node> f = focus_;
        if (pressed) f->keyPressed(k);
        else f->keyReleased(k);
        return;
    }
    // A key whose press went to the focused node (and ended its focus) does
    // not reach the layers on its way up.
    if (pressed) focusPressed_.erase(k);
    else if (focusPressed_.erase(k)) return;
    // Without a focus only the back key reaches the layers.
    if (k != Key::Back || !root || !root->isRunning()) return;
    std::vector<Node*> receivers;
    collectKey(root, receivers);
    std::vector<RefPtr<Node>> held(receivers.rbegin(), receivers.rend());
    for (auto& r : held) {
        if (!r->isRunning() || !r->isKeyReceiver()) continue;
        if (pressed) r->keyPressed(k);
        else r->keyReleased(k);
    }
}

Node* InputDispatcher::probe(Node* root, Vec2 window, Node** target) const {
    if (!root || !root->isRunning()) return nullptr;
    std::vector<Node*> receivers;
    collectTouch(root, receivers);
    // Walks the same list as touch(), from its end, so the first hit is the receiver that would be
    // asked first.
    for (auto it = receivers.rbegin(); it != receivers.rend(); ++it) {
        Node* hit = nullptr;
        if ((*it)->wouldClaim(window, hit)) {
            if (target) *target = hit;
            return *it;
        }
    }
    return nullptr;
}

Node* InputDispatcher::claimant(int id) const {
    for (const auto& c : claims_)
        if (c.id == id) return c.receiver.get();
    return nullptr;
}

void InputDispatcher::clear() {
    // Receivers get no touchCancelled() here, and the focus ends without onLost.
    claims_.clear();
    if (focus_) clearKeyFocus(focus_.get());
}

void InputDispatcher::setKeyFocus(Node* node, std::function<void(const std::string&)> onText,
                                  std::function<void()> onLost) {
    if (!node || !node->isRunning()) return;
    if (focus_.get() == node) {
        // Setting the focus again on its holder only swaps the call-backs; the old onLost is not
        // called and text input is not switched.
        focusText_ = std::move(onText);
        focusLost_ = std::move(onLost);
        return;
    }
    if (focus_) loseFocus();
    // Read after loseFocus(), whose onLost call may have set a focus of its own; text input is
    // then already on and needs no second switch.
    bool wasOff = !focus_;
    focus_ = node;
    focusText_ = std::move(onText);
    focusLost_ = std::move(onLost);
    if (wasOff && textSwitch_) textSwitch_(true);
}

void InputDispatcher::clearKeyFocus(const Node* node) {
    if (!focus_ || focus_.get() != node) return;
    // The node may be in its last holder's hands here; drop it last.
    RefPtr<Node> old = std::move(focus_);
    focusText_ = nullptr;
    focusLost_ = nullptr;
    if (textSwitch_) textSwitch_(false);
}

void InputDispatcher::loseFocus() {
    RefPtr<Node> node = focus_;
    // Moved out first, because clearKeyFocus() empties focusLost_. Calling it last lets the
    // call-back find the focus free and set a new one.
    std::function<void()> lost = std::move(focusLost_);
    clearKeyFocus(node.get());
    if (lost) lost();
}

bool InputDispatcher::textInput(const std::string& utf8) {
    if (focus_ && !focus_->isRunning()) clearKeyFocus(focus_.get());
    if (!focus_ || !focusText_) return false;
    RefPtr<Node> keep = focus_;
    // A copy is called, since the call-back may end the focus and so clear focusText_ while it
    // runs.
    auto fn = focusText_;
    fn(utf8);
    return true;
}

}  // namespace eng
