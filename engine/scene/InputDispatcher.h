#pragma once
// Delivers touches and keys to the running tree. At touch-began it collects
// the receivers front to back (the reverse of draw order over the visible
// running tree) and offers the touch to each; the first to claim it gets
// the touch's later events. A claimant that left the tree or stopped
// taking touches loses the touch silently. The back key goes to every
// key-enabled receiver front to back, each re-checked just before delivery;
// auto-repeat is ignored. Every receiver is held for the length of its call.
// A node may hold the keyboard focus (an edit box while editing): then every
// key and all typed text go to it alone, the release of a key pressed while
// it held the focus never reaches the layers, and a touch that begins
// without it claiming ends the focus. Owned by the director.

#include <functional>
#include <set>
#include <string>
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
    // Forgets every claim and ends any focus.
    void clear();

    // Gives a running node the keyboard focus (a holder ends its focus
    // first); onText receives typed UTF-8, onLost is called when a touch
    // elsewhere ends the focus.
    void setKeyFocus(Node* node, std::function<void(const std::string&)> onText = nullptr,
                     std::function<void()> onLost = nullptr);
    // Ends the focus if the node holds it (no call-back).
    void clearKeyFocus(const Node* node);
    // The node holding the focus, or null.
    Node* keyFocus() const { return focus_.get(); }
    // Delivers typed UTF-8 to the focused node; false when none holds the focus.
    bool textInput(const std::string& utf8);
    // Sets what turns the platform's text input on and off as focus comes and goes.
    void setTextInputSwitch(std::function<void(bool)> onOff) { textSwitch_ = std::move(onOff); }

private:
    struct Claim {
        int id = 0;
        RefPtr<Node> receiver;
        Touch touch;
    };
    static void collectTouch(Node* n, std::vector<Node*>& out);
    static void collectKey(Node* n, std::vector<Node*>& out);
    void loseFocus();
    std::vector<Claim> claims_;
    RefPtr<Node> focus_;
    std::function<void(const std::string&)> focusText_;
    std::function<void()> focusLost_;
    std::function<void(bool)> textSwitch_;
    std::set<Key> focusPressed_;  // keys pressed while a node held the focus
};

}  // namespace eng
