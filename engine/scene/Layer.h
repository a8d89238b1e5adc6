#pragma once
// A full-window container that can take touches and keys. It has the
// window's size, anchor (0.5,0.5) and ignores the anchor for position (its
// position is its bottom-left corner; it scales about its centre). With
// touch handling on it takes every touch not claimed in front of it and
// blocks those behind, receiving the touches as lists; with key handling
// on it receives the back key. Switching either off stops delivery at
// once. Scenes and popups of the game derive from it; held like any node.

#include <vector>

#include "scene/Node.h"
#include "scene/Touch.h"

namespace eng {

class Layer : public Node {
public:
    // A layer of the window's size.
    static RefPtr<Layer> create();
    // Initialises the layer (subclasses call it from their own init).
    bool init();
    const char* typeName() const override { return "Layer"; }

    // Whether touches are delivered.
    bool isTouchEnabled() const { return touchEnabled_; }
    // Switches touch delivery.
    void setTouchEnabled(bool on) { touchEnabled_ = on; }
    // Whether the back key is delivered.
    bool isKeyboardEnabled() const { return keyEnabled_; }
    // Switches key delivery.
    void setKeyboardEnabled(bool on) { keyEnabled_ = on; }

    // Touches began (the game uses the first).
    virtual void onTouchesBegan(const std::vector<Touch>& touches) {}
    // Touches moved.
    virtual void onTouchesMoved(const std::vector<Touch>& touches) {}
    // Touches ended.
    virtual void onTouchesEnded(const std::vector<Touch>& touches) {}
    // Touches cancelled.
    virtual void onTouchesCancelled(const std::vector<Touch>& touches) {}
    // A key went down.
    virtual void onKeyPressed(Key k) {}
    // A key came up (the game acts here).
    virtual void onKeyReleased(Key k) {}

    bool isTouchReceiver() const override { return touchEnabled_; }
    bool touchBegan(const Touch& t) override;
    void touchMoved(const Touch& t) override { onTouchesMoved({t}); }
    void touchEnded(const Touch& t) override { onTouchesEnded({t}); }
    void touchCancelled(const Touch& t) override { onTouchesCancelled({t}); }
    bool wouldClaim(Vec2 world, Node*& target) const override;
    bool isKeyReceiver() const override { return keyEnabled_; }
    void keyPressed(Key k) override { onKeyPressed(k); }
    void keyReleased(Key k) override { onKeyReleased(k); }
    bool isEnabled() const override { return touchEnabled_; }

private:
    bool touchEnabled_ = false;
    bool keyEnabled_ = false;
};

}  // namespace eng
