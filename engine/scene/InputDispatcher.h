#pragma once
// Delivers touches and keys to the running tree. At touch-began it collects
// the receivers front to back (the reverse of draw order over the visible
// running tree) and offers the touch to each; the first to claim it gets
// the touch's later events. A claimant that left the tree or stopped
// taking touches loses the touch silently. The back key goes to every
// key-enabled receiver front to back, each re-checked just before delivery;
// other keys go only to the focused receiver (an edit box); auto-repeat is
// ignored. Every receiver is held for the length of its call.
// Owned by the director.

#include <vector>

#include "base/Geometry.h"
#include "scene/RefPtr.h"
#include "scene/Touch.h"

namespace eng {

class Node;

class InputDispatcher {
public:
    // Dispatches one touch event over the tree under root.
    void touch(Node* root, TouchPhase phase, int id, Vec2 window);
    // Dispatches one key event over the tree under root.
    void key(Node* root, Key k, bool pressed, bool repeat);
    // The receiver that would claim a touch beginning at the point, and the
    // node it would act on; null when none would (no side effects).
    Node* probe(Node* root, Vec2 window, Node** target) const;
    // The receiver holding a touch id, or null.
    Node* claimant(int id) const;
    // Gives the keys other than back to a node (null: nobody).
    void setKeyFocus(Node* node) { focus_ = node; }
    // The node holding the key focus, or null.
    Node* keyFocus() const { return focus_.get(); }
    // Forgets every claim and the focus.
    void clear();

private:
    struct Claim {
        int id = 0;
        RefPtr<Node> receiver;
        Touch touch;
    };
    static void collectTouch(Node* n, std::vector<Node*>& out);
    static void collectKey(Node* n, std::vector<Node*>& out);
    std::vector<Claim> claims_;
    RefPtr<Node> focus_;
};

}  // namespace eng
