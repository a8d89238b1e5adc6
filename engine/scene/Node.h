#pragma once
// The element of the scene tree. A node has a position (naming its anchor
// point, or its bottom-left corner when it ignores the anchor), a content
// size, per-axis scale, clockwise rotation in degrees, a z order and a tag,
// opacity and tint for its own picture, and children kept in draw order
// (z, then arrival). Its parent holds it; the child keeps only a back
// pointer. A node is running while it hangs under the running scene; its
// actions and timers (kept by the director) are held while it is not.
// Created through factories (Node::create and the subclasses' own), held by
// RefPtr; destroyed when nothing holds it, never while a frame or injected
// event is on the stack (see DestroyQueue).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "scene/Affine.h"
#include "scene/Ref.h"
#include "scene/RefPtr.h"

namespace eng {

class Action;
class DrawList;
struct Touch;
enum class Key;

class Node : public Ref {
public:
    static constexpr int kNoTag = -1;
    // Nodes are made by factories and held by RefPtr (the destructor is protected).
    Node();
    using TimerFn = std::function<void(float)>;

    // A plain node: anchor (0,0), size 0.
    static RefPtr<Node> create();
    // Initialises a plain node (subclass factories call their own init).
    bool init() { return true; }

    // Number of nodes alive in the process (for leak checks in tests).
    static int64_t liveCount();

    // The node's kind, as shown by the tree dump and the harness.
    virtual const char* typeName() const { return "Node"; }

    // ---- tree ----
    // Adds a child at z with a tag; refused (logged) when the child already
    // has a parent, is null, or is this node or one of its ancestors.
    bool addChild(const RefPtr<Node>& child, int z = 0, int tag = kNoTag);
    // Detaches a child; with cleanup its actions and timers (and those of
    // its descendants) stop for good. Does nothing for a node not a child.
    void removeChild(Node* child, bool cleanup = true);
    // Removes the first child in draw order with the tag; absent tag: nothing.
    void removeChildByTag(int tag, bool cleanup = true);
    // Removes every child.
    void removeAllChildren(bool cleanup = true);
    // Detaches this node from its parent (parentless: nothing).
    void removeFromParent(bool cleanup = true);
    // The first child in draw order with the tag, or null.
    Node* getChildByTag(int tag) const;
    // The children in draw order.
    const std::vector<RefPtr<Node>>& children() const { return children_; }
    // The parent (not a holder), or null.
    Node* parent() const { return parent_; }

    // ---- identity and order ----
    // The tag (kNoTag when none).
    int tag() const { return tag_; }
    // Sets the tag.
    void setTag(int tag) { tag_ = tag; }
    // The z order among siblings.
    int zOrder() const { return z_; }
    // Changes z; the node also goes last among siblings of equal z.
    void setZOrder(int z);
    // The arrival number that orders siblings of equal z.
    uint64_t arrival() const { return arrival_; }

    // ---- geometry ----
    // The position in the parent's content space.
    Vec2 position() const { return position_; }
    // Sets the position.
    void setPosition(Vec2 p) { position_ = p; }
    // Sets the position from coordinates.
    void setPosition(float x, float y) { position_ = {x, y}; }
    // The anchor as a fraction of the content size.
    Vec2 anchorPoint() const { return anchor_; }
    // Sets the anchor.
    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    // The content size (unscaled).
    Size contentSize() const { return size_; }
    // Sets the content size.
    virtual void setContentSize(Size s) { size_ = s; }
    // Horizontal scale.
    float scaleX() const { return scaleX_; }
    // Vertical scale.
    float scaleY() const { return scaleY_; }
    // The horizontal scale (callers use it when both axes are equal).
    float scale() const { return scaleX_; }
    // Sets both scales.
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    // Sets each scale (negative mirrors).
    void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; }
    // Sets the horizontal scale.
    void setScaleX(float s) { scaleX_ = s; }
    // Sets the vertical scale.
    void setScaleY(float s) { scaleY_ = s; }
    // Rotation in degrees, clockwise.
    float rotation() const { return rotation_; }
    // Sets the rotation.
    void setRotation(float degrees) { rotation_ = degrees; }
    // Whether the position names the bottom-left corner instead of the anchor.
    bool ignoresAnchorForPosition() const { return ignoreAnchor_; }
    // Switches the position rule.
    void setIgnoreAnchorForPosition(bool ignore) { ignoreAnchor_ = ignore; }

    // The transform from this node's content space to its parent's.
    Affine nodeToParent() const;
    // The transform from this node's content space to window pixels.
    Affine nodeToWorld() const;
    // The content box in the parent's space (axis-aligned bounds).
    Rect boxInParent() const;
    // The content box in window pixels (axis-aligned bounds).
    Rect worldBox() const;
    // A window point in this node's content space.
    Vec2 convertToNodeSpace(Vec2 world) const;
    // A point of this node's content space in window pixels.
    Vec2 convertToWorldSpace(Vec2 local) const;
    // Whether a window point is inside the content box under the present
    // world transform and inside every clip of the ancestors.
    bool hitTest(Vec2 world) const;

    // ---- look ----
    // Visible nodes draw their subtree and take touches.
    bool isVisible() const { return visible_; }
    // Shows or hides the subtree (actions and timers keep running).
    void setVisible(bool v) { visible_ = v; }
    // Opacity of the own picture, 0..255.
    uint8_t opacity() const { return opacity_; }
    // Sets the opacity.
    void setOpacity(uint8_t o) { opacity_ = o; }
    // Whether this node's effective opacity multiplies into its subtree.
    bool cascadesOpacity() const { return cascadeOpacity_; }
    // Turns the cascade on or off.
    void setCascadeOpacity(bool on) { cascadeOpacity_ = on; }
    // The opacity the own picture is drawn with (cascades from above applied).
    uint8_t effectiveOpacity() const;
    // The tint of the own picture.
    Color3B color() const { return color_; }
    // Sets the tint (does not cascade).
    virtual void setColor(Color3B c) { color_ = c; }

    // ---- running state ----
    // Whether the node hangs under the running scene.
    bool isRunning() const { return running_; }
    // The frame in which the node last entered (its held work resumes after it).
    uint64_t enteredFrame() const { return enteredFrame_; }
    // Called when the node joins the running tree; overrides call the base.
    virtual void onEnter();
    // Called when the node leaves the running tree; overrides call the base.
    virtual void onExit();
    // Stops the actions and timers of the node and its subtree for good.
    virtual void cleanup();

    // ---- actions ----
    // Starts a run of a copy of the description; it counts time from the
    // next frame (or from the frame after the node enters).
    void runAction(const RefPtr<Action>& action);
    // Removes every run of this node at once.
    void stopAllActions();
    // Number of runs of this node not finished yet.
    int numberOfRunningActions() const;

    // ---- timers ----
    // A repeating timer; rescheduling a key replaces it with elapsed reset.
    void schedule(const std::string& key, double interval, TimerFn fn);
    // A one-shot timer firing once after the delay.
    void scheduleOnce(const std::string& key, double delay, TimerFn fn);
    // Cancels one timer.
    void unschedule(const std::string& key);
    // Cancels every game timer of this node.
    void unscheduleAll();
    // Whether the key is scheduled.
    bool isScheduled(const std::string& key) const;
    // The scheduled keys in scheduling order.
    std::vector<std::string> timerKeys() const;

    // ---- hooks for subclasses and the dispatchers ----
    // Emits the node's own picture with its world transform and opacity.
    virtual void drawSelf(DrawList& list, const Affine& world, uint8_t opacity) const {}
    // Emits the subtree in draw order.
    virtual void visit(DrawList& list, const Affine& parentWorld, uint8_t inherited) const;
    // When the node clips its children: true and the clip in window pixels.
    virtual bool clipRect(Rect& window) const { return false; }
    // Whether the node takes part in touch dispatch right now.
    virtual bool isTouchReceiver() const { return false; }
    // Offered a beginning touch; true claims it.
    virtual bool touchBegan(const Touch& t) { return false; }
    // A claimed touch moved.
    virtual void touchMoved(const Touch& t) {}
    // A claimed touch ended.
    virtual void touchEnded(const Touch& t) {}
    // A claimed touch was cancelled.
    virtual void touchCancelled(const Touch& t) {}
    // A claimed touch ends silently (the receiver left or was switched off).
    virtual void touchAbandoned(const Touch& t) {}
    // Whether this receiver would claim a touch beginning at the point, and
    // the node it would act on (no side effects; used by the harness).
    virtual bool wouldClaim(Vec2 world, Node*& target) const { return false; }
    // Whether the node takes key events right now.
    virtual bool isKeyReceiver() const { return false; }
    // A key went down.
    virtual void keyPressed(Key k) {}
    // A key came up.
    virtual void keyReleased(Key k) {}
    // Advances an engine-internal player (scrolling, animations) by dt.
    virtual void stepPlayer(double dt) {}
    // The sprite frame name shown, if any (for queries).
    virtual std::string frameName() const { return std::string(); }
    // The text shown, for nodes that show one (labels); empty otherwise.
    virtual std::string text() const { return std::string(); }
    // Whether the node is enabled (items, menus, layers; others always).
    virtual bool isEnabled() const { return true; }
    // Extra words for the tree dump.
    virtual std::string describe() const { return std::string(); }

protected:
    ~Node() override;
    // Sets the parent pointer of an attached helper that is not a child
    // (a stencil, an item's picture).
    static void attachHelper(Node* helper, Node* owner) { helper->parent_ = owner; }
    // Visits the children of z < 0, the own picture, then the rest.
    void visitChildrenAndSelf(DrawList& list, const Affine& world, uint8_t own, uint8_t passDown) const;

private:
    void insertSorted(RefPtr<Node> child);

    Node* parent_ = nullptr;
    std::vector<RefPtr<Node>> children_;
    int tag_ = kNoTag;
    int z_ = 0;
    uint64_t arrival_ = 0;
    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchor_ = false;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    bool cascadeOpacity_ = false;
    Color3B color_;
    bool running_ = false;
    uint64_t enteredFrame_ = 0;
};

}  // namespace eng
