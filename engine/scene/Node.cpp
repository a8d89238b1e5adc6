/*
 * Maintains the scene tree's links, sibling order, transforms and running state, and forwards
 * actions and timers to the current director. Parents hold children by RefPtr while the back
 * pointer is raw, so attaching, detaching and destruction must keep both sides in step. Sibling
 * lists stay sorted by z and then arrival, which drawing and tag lookup rely on. Entering and
 * leaving spread down the tree over snapshots, because handlers may change the child lists.
 */
#include "scene/Node.h"

#include <algorithm>

#include "base/Log.h"
#include "scene/Action.h"
#include "scene/ActionManager.h"
#include "scene/Director.h"
#include "scene/DrawList.h"
#include "scene/Scheduler.h"

namespace eng {
namespace {

int64_t gLiveNodes = 0;
uint64_t gNextArrival = 1;

// Siblings never share an arrival number, so there are no ties: z 0 with arrival 9 comes before z
// 1 with arrival 3.
bool drawsBefore(const RefPtr<Node>& a, const RefPtr<Node>& b) {
    if (a->zOrder() != b->zOrder()) return a->zOrder() < b->zOrder();
    return a->arrival() < b->arrival();
}

// Multiplies as fractions of 255, rounded to nearest: 128 and 128 give (16384 + 127) / 255 = 64,
// and 255 leaves the other value unchanged.
uint8_t mulOpacity(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }

}  // namespace

RefPtr<Node> Node::create() { return makeRef<Node>(); }

Node::Node() : arrival_(gNextArrival++) { ++gLiveNodes; }

Node::~Node() {
    if (Director* d = Director::current()) {
        d->actionManager().removeAllFor(this);
        d->scheduler().unscheduleAll(this);
        d->unregisterPlayer(this);
    }
    // A child with another holder outlives this node and must not keep a dangling parent pointer.
    for (auto& child : children_) child->parent_ = nullptr;
    --gLiveNodes;
}

int64_t Node::liveCount() { return gLiveNodes; }

// The binary search needs a sorted list, so the child's z_ and arrival_ must be final before the
// call, and a node whose key changes must be taken out first.
void Node::insertSorted(RefPtr<Node> child) {
    auto at = std::upper_bound(children_.begin(), children_.end(), child, drawsBefore);
    children_.insert(at, std::move(child));
}

// Keeps the child's present tag; null passes through so that the other overload logs and refuses
// it.
bool Node::addChild(const RefPtr<Node>& child, int z) { return addChild(child, z, child ? child->tag_ : kNoTag); }

bool Node::addChild(const RefPtr<Node>& child, int z, int tag) {
    if (!child) {
        ENG_LOGE("addChild: null child refused (parent %s tag %d)", typeName(), tag_);
        return false;
    }
    if (child->parent_) {
        ENG_LOGE("addChild: %s tag %d already has a parent; refused", child->typeName(), child->tag_);
        return false;
    }
    // Starting at this node also catches a node added to itself. A cycle would make the walks up
    // the parents endless.
    for (const Node* n = this; n; n = n->parent_) {
        if (n == child.get()) {
            ENG_LOGE("addChild: %s tag %d would become its own descendant; refused", child->typeName(), child->tag_);
            return false;
        }
    }
    child->parent_ = this;
    child->z_ = z;
    child->tag_ = tag;
    child->arrival_ = gNextArrival++;
    insertSorted(child);
    // Entering comes last, so onEnter already sees the parent, z, tag and place among the
    // siblings.
    if (running_) child->onEnter();
    return true;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    auto it = std::find_if(children_.begin(), children_.end(), [&](const RefPtr<Node>& c) { return c.get() == child; });
    if (it == children_.end()) return;
    // Detach first, so an exit handler that removes the node again finds nothing to do;
    // keep it alive through its exit even if the vector held the last reference.
    RefPtr<Node> keep = *it;
    children_.erase(it);
    child->parent_ = nullptr;
    if (child->running_) child->onExit();
    // Without cleanup the runs and timers stay with the director, so a node moved to another
    // parent can resume them.
    if (cleanup) child->cleanup();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    std::vector<RefPtr<Node>> old;
    // Handlers see an empty child list and may add new children without disturbing the loop. Each
    // old child keeps its parent pointer until its exit and cleanup are done, so addChild refuses
    // it until then.
    old.swap(children_);
    for (auto& child : old) {
        if (child->running_) child->onExit();
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
    }
}

void Node::removeFromParent(bool cleanup) {
    // The parent may hold the last reference, so the caller must not count on this node still
    // existing afterwards.
    if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    for (const auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

void Node::setZOrder(int z) {
    z_ = z;
    arrival_ = gNextArrival++;
    if (!parent_) return;
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [&](const RefPtr<Node>& c) { return c.get() == this; });
    if (it == sib.end()) return;
    // Moving the reference out keeps the node alive across the erase.
    RefPtr<Node> self = std::move(*it);
    sib.erase(it);
    parent_->insertSorted(std::move(self));
}

// The product reads right to left: anchor to the origin, scale, rotate, move into place. With the
// anchor ignored, size 100 by 50 and anchor (0.5, 0.5) shift the position by (50, 25), so the
// unscaled, unrotated corner sits at position_ while scaling and turning still pivot on the
// anchor.
Affine Node::nodeToParent() const {
    Vec2 a(anchor_.x * size_.width, anchor_.y * size_.height);
    Vec2 p = ignoreAnchor_ ? position_ + a : position_;
    return Affine::translation(p.x, p.y) * Affine::rotation(rotation_) * Affine::scale(scaleX_, scaleY_) *
           Affine::translation(-a.x, -a.y);
}

Affine Node::nodeToWorld() const {
    Affine m = nodeToParent();
    for (const Node* n = parent_; n; n = n->parent_) m = n->nodeToParent() * m;
    return m;
}

Rect Node::boxInParent() const { return nodeToParent().applyRect(Rect(0, 0, size_.width, size_.height)); }

Rect Node::worldBox() const { return nodeToWorld().applyRect(Rect(0, 0, size_.width, size_.height)); }

Vec2 Node::convertToNodeSpace(Vec2 world) const { return nodeToWorld().inverse().apply(world); }

Vec2 Node::convertToWorldSpace(Vec2 local) const { return nodeToWorld().apply(local); }

bool Node::hitTest(Vec2 world) const {
    Affine m = nodeToWorld();
    // A node scaled to zero on an axis has no inverse and cannot be hit.
    if (m.singular()) return false;
    Vec2 local = m.inverse().apply(world);
    // Testing in the node's own space keeps the hit exact for a rotated box, where worldBox would
    // also cover the corners around it.
    if (!Rect(0, 0, size_.width, size_.height).contains(local)) return false;
    for (const Node* n = parent_; n; n = n->parent_) {
        Rect clip;
        if (n->clipRect(clip) && !clip.contains(world)) return false;
    }
    return true;
}

// Gives the value visit would compute from the root: ancestors that do not cascade are skipped. A
// child at 255 under a non-cascading parent at 100 and a topmost cascading grandparent at 128 gets
// 128.
uint8_t Node::effectiveOpacity() const {
    uint8_t inherited = 255;
    // The nearest cascading ancestor carries every cascade above it.
    for (const Node* n = parent_; n; n = n->parent_) {
        if (n->cascadeOpacity_) {
            inherited = n->effectiveOpacity();
            break;
        }
    }
    return mulOpacity(opacity_, inherited);
}

void Node::onEnter() {
    running_ = true;
    Director* d = Director::current();
    enteredFrame_ = d ? d->frameIndex() : 0;
    // A child added by a handler has already entered through addChild, since running_ is set, and
    // one removed has lost its parent; the checks below skip both.
    std::vector<RefPtr<Node>> snapshot = children_;
    for (auto& c : snapshot)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

// Reverses onEnter: children leave first, while this node still counts as running.
void Node::onExit() {
    std::vector<RefPtr<Node>> snapshot = children_;
    for (auto& c : snapshot)
        if (c->parent_ == this && c->running_) c->onExit();
    running_ = false;
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAll();
    std::vector<RefPtr<Node>> snapshot = children_;
    for (auto& c : snapshot) c->cleanup();
}

void Node::runAction(const RefPtr<Action>& action) {
    Director* d = Director::current();
    if (!d || !action) {
        ENG_LOGE("runAction on %s tag %d: %s", typeName(), tag_, d ? "null action" : "no director");
        return;
    }
    d->actionManager().add(this, action, d->frameIndex());
}

void Node::stopAllActions() {
    if (Director* d = Director::current()) d->actionManager().removeAllFor(this);
}

int Node::numberOfRunningActions() const {
    Director* d = Director::current();
    return d ? d->actionManager().countFor(this) : 0;
}

void Node::schedule(const std::string& key, double interval, TimerFn fn) {
    Director* d = Director::current();
    if (!d) {
        ENG_LOGE("schedule %s on %s: no director", key.c_str(), typeName());
        return;
    }
    // The flag after the interval marks a one-shot timer: false here, true in scheduleOnce.
    d->scheduler().schedule(this, key, interval, false, std::move(fn), d->frameIndex());
}

void Node::scheduleOnce(const std::string& key, double delay, TimerFn fn) {
    Director* d = Director::current();
    if (!d) {
        ENG_LOGE("scheduleOnce %s on %s: no director", key.c_str(), typeName());
        return;
    }
    d->scheduler().schedule(this, key, delay, true, std::move(fn), d->frameIndex());
}

void Node::unschedule(const std::string& key) {
    if (Director* d = Director::current()) d->scheduler().unschedule(this, key);
}

void Node::unscheduleAll() {
    if (Director* d = Director::current()) d->scheduler().unscheduleAll(this);
}

bool Node::isScheduled(const std::string& key) const {
    Director* d = Director::current();
    return d && d->scheduler().isScheduled(this, key);
}

std::vector<std::string> Node::timerKeys() const {
    Director* d = Director::current();
    return d ? d->scheduler().keysFor(this) : std::vector<std::string>();
}

void Node::visit(DrawList& list, const Affine& parentWorld, uint8_t inherited) const {
    if (!visible_) return;
    Affine world = parentWorld * nodeToParent();
    uint8_t own = mulOpacity(opacity_, inherited);
    // A node that does not cascade hands on what it received, so its own opacity affects only its
    // own picture.
    visitChildrenAndSelf(list, world, own, cascadeOpacity_ ? own : inherited);
}

void Node::visitChildrenAndSelf(DrawList& list, const Affine& world, uint8_t own, uint8_t passDown) const {
    // The index carries over between the loops, which works because children_ is sorted by z: with
    // z of -2, -1, 0 and 3, two children go beneath the own picture and two above.
    size_t i = 0;
    for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->visit(list, world, passDown);
    drawSelf(list, world, own);
    for (; i < children_.size(); ++i) children_[i]->visit(list, world, passDown);
}

}  // namespace eng
