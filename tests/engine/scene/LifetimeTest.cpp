// Object lifetime: factories, deferred destruction at the frame's destroy
// point, holding during dispatch, cleanup versus plain detaching.

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/TestNodes.h"
#include "harness/Harness.h"
#include "scene/CallFunc.h"
#include "scene/DelayTime.h"
#include "scene/DestroyQueue.h"
#include "scene/MoveTo.h"
#include "scene/RefList.h"
#include "scene/Sequence.h"

using enginetest::Marker;
using eng::Harness;
using eng::Node;
using eng::RefPtr;

namespace {

// Counts its destruction; init fails on request.
class Probe : public Node {
public:
    // Shared by every test in the program that uses this class, so each one sets it back to 0
    // before counting.
    static int destroyed;
    // makeRef passes its arguments here. On false it destroys the object and returns an empty
    // handle, so a caller does not see a half-built node.
    bool init(bool ok) { return ok; }
    ~Probe() override { ++destroyed; }
};
int Probe::destroyed = 0;

TEST(Lifetime, FactoryHandsOutEmptyHandleWhenInitFails) {
    Probe::destroyed = 0;
    int64_t before = Node::liveCount();
    RefPtr<Probe> bad = eng::makeRef<Probe>(false);
    EXPECT_FALSE(bad);
    EXPECT_EQ(Probe::destroyed, 1);
    RefPtr<Probe> good = eng::makeRef<Probe>(true);
    ASSERT_TRUE(good);
    EXPECT_EQ(good->refCount(), 1);
    // No frame or scope is open, so the node is destroyed at once and the count can be checked on
    // the next line.
    good.reset();
    EXPECT_EQ(Node::liveCount(), before);
}

TEST(Lifetime, ReleaseDuringAFrameWaitsForTheDestroyStep) {
    Harness h;
    int64_t baseline = Node::liveCount();
    Probe::destroyed = 0;
    RefPtr<Probe> victim = eng::makeRef<Probe>(true);
    h.scene()->addChild(victim);
    bool aliveInCallback = false;
    auto owner = Node::create();
    h.scene()->addChild(owner);
    owner->scheduleOnce("kill", 0, [&](float) {
        // The raw pointer is needed because the handle is given up first, which leaves the parent
        // as the last holder. removeFromParent then drops that one too, and the reads after it are
        // valid only until the destroy step.
        Probe* raw = victim.get();
        victim.reset();
        raw->removeFromParent();
        // The last holder is gone, but the node survives until step (6).
        aliveInCallback = Probe::destroyed == 0 && raw->parent() == nullptr;
    });
    h.frame(1.0 / 60);
    EXPECT_TRUE(aliveInCallback);
    EXPECT_EQ(Probe::destroyed, 1) << "destroyed at the end of the same frame";
    owner->removeFromParent();
    // Outside a frame, so the release takes effect immediately and the count is right without
    // another frame.
    owner.reset();
    EXPECT_EQ(Node::liveCount(), baseline);
}

TEST(Lifetime, ReleaseInsideAnInjectedEventIsDeferredToTheNextFrame) {
    Harness h;
    Probe::destroyed = 0;
    {
        // Puts off destruction as a dispatch does. It is declared before the handle, so the handle
        // is released first, while the scope is still open.
        eng::DestroyQueue::Scope scope;
        RefPtr<Probe> p = eng::makeRef<Probe>(true);
    }
    EXPECT_EQ(Probe::destroyed, 0);
    // Closing the scope does not destroy anything. The node stays queued until the next frame's
    // destroy step.
    EXPECT_EQ(eng::DestroyQueue::pending(), 1u);
    h.frame(1.0 / 60);
    EXPECT_EQ(Probe::destroyed, 1);
}

TEST(Lifetime, ANodeHeldAgainBeforeTheDestroyStepSurvives) {
    Harness h;
    Probe::destroyed = 0;
    RefPtr<Probe> keeper;
    {
        eng::DestroyQueue::Scope scope;
        RefPtr<Probe> p = eng::makeRef<Probe>(true);
        Probe* raw = p.get();
        // The count falls to zero and the node is queued, then the next line takes it up again.
        // The destroy step must look at the count again and not delete whatever is in the queue.
        p.reset();
        keeper = RefPtr<Probe>(raw);  // the game's retaining list takes it back
    }
    h.frame(1.0 / 60);
    EXPECT_EQ(Probe::destroyed, 0);
    EXPECT_EQ(keeper->refCount(), 1);
}

TEST(Lifetime, ToastWhoseSequenceRemovesItselfLeavesNothingBehind) {
    Harness h;
    int64_t baseline = Node::liveCount();
    {
        auto root = Node::create();
        h.scene()->addChild(root, 0, 0);
        auto toast = Marker::create("bgmessage");
        toast->addChild(Marker::create("text"), 100, 234);
        root->addChild(toast, 1000, 234);
        toast->runAction(eng::Sequence::create({eng::DelayTime::create(4), eng::CallFunc::create([](Node* n) {
                                                   // Stops the very sequence that is making this call,
                                                   // then drops the toast's children and its place in
                                                   // the tree. The sequence and the node both have to
                                                   // survive until the call returns.
                                                   n->stopAllActions();
                                                   n->removeAllChildren();
                                                   n->removeFromParent();
                                               })}));
    }
    // One long frame covers the 4 s delay and the call after it, so the sequence must carry on
    // into its next step within the same frame.
    h.frame(5.0);
    Node* root = h.find("0");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getChildByTag(234), nullptr);
    h.scene()->removeAllChildren();
    h.frame(1.0 / 60);
    EXPECT_EQ(Node::liveCount(), baseline);
}

TEST(Lifetime, CleanupStopsForGoodWhileDetachingPausesAndResumes) {
    Harness h;
    auto holder = Node::create();
    h.scene()->addChild(holder);
    auto row = Node::create();
    holder->addChild(row);
    // 60 units in 1 s, so the row is at 15 after 0.25 s and at 30 after 0.5 s of attached time.
    // The 2 s spent detached add nothing.
    row->runAction(eng::MoveTo::create(1.0, {60, 0}));
    int ticks = 0;
    row->schedule("tick", 0.5, [&](float) { ++ticks; });
    h.advance(0.25);
    EXPECT_NEAR(row->position().x, 15, 1e-3);

    // Passing false keeps actions and timers. The local handle keeps the row alive while it has no
    // parent.
    row->removeFromParent(false);  // a row moving between cells
    h.advance(2.0);
    EXPECT_NEAR(row->position().x, 15, 1e-3) << "held while detached";
    EXPECT_EQ(ticks, 0);
    holder->addChild(row);
    h.advance(0.25);  // timer elapsed: 0.25 + 0.25 = 0.5 -> one tick
    EXPECT_NEAR(row->position().x, 30, 1e-3) << "resumes with its elapsed time kept";
    EXPECT_EQ(ticks, 1);

    row->removeFromParent(true);
    EXPECT_EQ(row->numberOfRunningActions(), 0);
    EXPECT_TRUE(row->timerKeys().empty());
    // Putting the row back starts nothing, since the cleanup removed the action and the timer
    // instead of pausing them.
    holder->addChild(row);
    h.advance(1.0);
    EXPECT_NEAR(row->position().x, 30, 1e-3) << "cleanup stopped it for good";
    EXPECT_EQ(ticks, 1);
}

TEST(Lifetime, CleanupReachesEveryDescendant) {
    Harness h;
    auto top = Node::create();
    auto mid = Node::create();
    auto leaf = Node::create();
    top->addChild(mid);
    mid->addChild(leaf);
    h.scene()->addChild(top);
    // The action and the timers sit one and two levels below the removed node and none on the node
    // itself, so the checks fail if cleanup stops at the top.
    leaf->runAction(eng::MoveTo::create(1, {1, 1}));
    leaf->schedule("t", 1, [](float) {});
    mid->scheduleOnce("o", 1, [](float) {});
    top->removeFromParent(true);
    EXPECT_EQ(leaf->numberOfRunningActions(), 0);
    EXPECT_TRUE(leaf->timerKeys().empty());
    EXPECT_TRUE(mid->timerKeys().empty());
}

// A node whose exit handler removes it again (and adds a sibling).
class Restless : public Node {
public:
    int exits = 0;
    void onExit() override {
        ++exits;
        // Read before the removal, which clears the link. It may also be null already, hence the
        // check before the sibling is added.
        Node* p = parent();
        // Asks for a removal that is already under way. It must do nothing, or this handler would
        // be entered a second time and count two exits.
        removeFromParent(true);
        if (p) p->addChild(Node::create());
        // The base handler does the node's own exit work, so it still has to be called after the
        // changes above.
        Node::onExit();
    }
};

TEST(Lifetime, ExitHandlerThatRemovesItselfAgainRunsOnce) {
    Harness h;
    auto holder = Node::create();
    h.scene()->addChild(holder);
    RefPtr<Restless> r(new Restless());
    holder->addChild(r);
    holder->removeChild(r.get());
    EXPECT_EQ(r->exits, 1);
    EXPECT_EQ(r->parent(), nullptr);
    EXPECT_TRUE(holder->children().empty());
    EXPECT_FALSE(r->isRunning());
}

// A player (like an armature) that removes itself in its completion event.
class SelfRemovingPlayer : public Node {
public:
    int steps = 0;
    void stepPlayer(double) override {
        // Leaves the tree from inside the director's pass over its players, so that pass must cope
        // with a player going away under it.
        if (++steps == 3) removeFromParent(true);
    }
};

TEST(Lifetime, PlayerRemovingItselfInItsCompletionEventIsSafe) {
    Harness h;
    int64_t baseline = Node::liveCount();
    {
        RefPtr<SelfRemovingPlayer> p(new SelfRemovingPlayer());
        p->addChild(Node::create());
        h.scene()->addChild(p);
        // Registering does not keep the player alive: the count returns to the baseline although
        // the test never unregisters it.
        h.director().registerPlayer(p.get());
    }
    h.advance(0.1);
    EXPECT_TRUE(h.scene()->children().empty());
    EXPECT_EQ(Node::liveCount(), baseline) << "destroyed and unregistered at the destroy step";
}

TEST(Lifetime, RetainingListKeepsDetachedRowsAlive) {
    Harness h;
    int64_t baseline = Node::liveCount();
    eng::RefList<Node> rows;
    for (int i = 0; i < 3; ++i) {
        auto row = Node::create();
        row->setTag(i);
        h.scene()->addChild(row);
        rows.pushBack(row);
    }
    // Removes the nodes from the scene. The list is then their last holder and has to carry them
    // through the next frame's destroy step.
    h.scene()->removeAllChildren();
    h.frame(1.0 / 60);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows.at(2)->tag(), 2);
    // Index 3 is past the end of the three rows and gives null instead of failing.
    EXPECT_EQ(rows.at(3), nullptr);
    EXPECT_EQ(rows.indexOf(rows.at(1)), 1);
    // Erased by pointer, not by index. The later rows move down, so the one tagged 1 is now at
    // index 0.
    rows.erase(rows.at(0));
    EXPECT_EQ(rows.at(0)->tag(), 1);
    rows.clear();
    EXPECT_EQ(Node::liveCount(), baseline);
}

}  // namespace
