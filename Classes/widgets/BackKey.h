#pragma once
// The back key's way into the popups (Escape and Backspace on the desktop):
// whatever is drawn in front gets it. Every popup has a target for it: its
// close button (`CloseButton`), or the popup itself when a tap anywhere
// closes it. A scene that hears the back key first offers it to the
// front-most target under it, and runs its own back behaviour only when no
// popup shows one. Stateless; the targets are the popups' own nodes.

namespace eng {
class Node;
}

// A node the back key closes.
class BackTarget {
public:
    // Closes as the player's tap on it would; false (nothing done) while it
    // takes no input (its popup is busy or already closing).
    virtual bool pressBack() = 0;

protected:
    ~BackTarget() = default;
};

namespace BackKey {

// Offers the back key to the front-most visible target under the node;
// false when there is none, so no popup is open there.
bool closeFront(eng::Node* scene);

}  // namespace BackKey
