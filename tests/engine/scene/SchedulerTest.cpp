// Game timers: first call one interval after scheduling or entry, catch-up
// with the remainder kept, one-shots, and unscheduling or rescheduling from
// inside call-backs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/Harness.h"

using eng::Harness;
using eng::Node;
using eng::RefPtr;

namespace {

// Puts the node in the running scene at once, so a timer scheduled on it starts counting from that
// moment instead of waiting for entry.
RefPtr<Node> attached(Harness& h) {
    auto n = Node::create();
    h.scene()->addChild(n);
    return n;
}

// Runs for 3.5 s in all. The attached node ticks at 1, 2 and 3 s. The other enters at 0.5 s, so
// its interval counts from there and it ticks at 1.5, 2.5 and 3.5 s.
TEST(Scheduler, FirstTickOneIntervalAfterSchedulingOrEntryIfLater) {
    Harness h;
    auto n = attached(h);
    std::vector<double> at;
    n->schedule("updateSecond", 1.0, [&](float) { at.push_back(h.director().elapsedTime()); });
    auto detached = Node::create();
    std::vector<double> late;
    detached->schedule("updateSecond", 1.0, [&](float) { late.push_back(h.director().elapsedTime()); });
    h.advance(0.5);
    h.scene()->addChild(detached);
    h.advance(3.0);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[0], 1.0, 1e-9);
    EXPECT_NEAR(at[2], 3.0, 1e-9);
    ASSERT_EQ(late.size(), 3u);
    EXPECT_NEAR(late[0], 1.5, 1e-9);
}

// A frame of 3.5 s holds three whole intervals and leaves 0.5 s. Adding 0.4 gives 0.9, still
// short, and the next 0.1 completes the fourth. Dropping the remainder would lose that tick.
TEST(Scheduler, LateFrameCatchesUpAndKeepsTheRemainder) {
    Harness h;
    auto n = attached(h);
    int ticks = 0;
    n->schedule("t", 1.0, [&](float) { ++ticks; });
    h.frame(3.5);
    EXPECT_EQ(ticks, 3);
    h.frame(0.4);
    EXPECT_EQ(ticks, 3);
    h.frame(0.1);
    EXPECT_EQ(ticks, 4);
}

TEST(Scheduler, OneShotFiresOnceAndCanBeCancelled) {
    Harness h;
    auto n = attached(h);
    int zero = 0, shop = 0;
    n->scheduleOnce("now", 0, [&](float) { ++zero; });
    n->scheduleOnce("updateBegin", 0.6, [&](float) { ++shop; });
    EXPECT_EQ(zero, 0) << "nothing fires before a frame";
    h.frame(5.0);  // even a long frame fires a delay-0 one-shot once
    EXPECT_EQ(zero, 1);
    EXPECT_EQ(shop, 1);
    EXPECT_FALSE(n->isScheduled("now"));

    auto shopView = attached(h);
    shopView->scheduleOnce("updateBegin", 0.6, [&](float) { ++shop; });
    h.advance(0.5);
    // Removal with true discards the pending one-shot for good. Adding the node back does not
    // revive it, so shop stays at 1 from the first half of the test.
    shopView->removeFromParent(true);  // the shop closes within 0.6 s
    h.scene()->addChild(shopView);
    h.advance(2);
    EXPECT_EQ(shop, 1);
}

// Five intervals are due in one frame, but the first tick brings clock to 0 and unschedules. The
// catch-up loop has to notice that after each call instead of working through a count fixed
// beforehand.
TEST(Scheduler, TickThatEndsTheBattleStopsTheCatchUp) {
    Harness h;
    auto battle = attached(h);
    int clock = 1, ticks = 0;
    battle->schedule("updateTime", 1.0, [&](float) {
        ++ticks;
        if (--clock <= 0) battle->unscheduleAll();  // endGame
    });
    h.frame(5.0);
    EXPECT_EQ(ticks, 1) << "nothing of the battle runs again in that tick";
}

TEST(Scheduler, BattleRemovingItselfFromItsTimerIsSafe) {
    Harness h;
    // Taken after the harness is built, so the scene's own nodes are part of the baseline and only
    // nodes made below can shift the count.
    int64_t baseline = Node::liveCount();
    int ticks = 0;
    {
        auto root = attached(h);
        auto battle = Node::create();
        battle->addChild(Node::create());
        root->addChild(battle, 0, 31);
        // The callback holds a plain pointer, because a counted reference stored in the node's own
        // timer would keep the node alive. Once the block ends, the tree holds battle, so the
        // removal happens while battle's own timer is still being called.
        battle->schedule("updateTime", 1.0, [&ticks, b = battle.get()](float) {
            ++ticks;
            b->removeFromParent(true);
        });
    }
    h.frame(3.0);
    EXPECT_EQ(ticks, 1);
    h.scene()->removeAllChildren();
    h.frame(1.0 / 60);
    EXPECT_EQ(Node::liveCount(), baseline);
}

// The second tick, at 2 s, replaces the very timer that is running. The new one must start from
// zero, so the third tick comes about 1 s later. The tolerance of one frame allows for the new
// interval being counted in whole frames.
TEST(Scheduler, ReschedulingFromItsOwnCallBackStartsAFreshInterval) {
    Harness h;
    auto shop = attached(h);
    std::vector<double> at;
    std::function<void(float)> tick = [&](float) {
        at.push_back(h.director().elapsedTime());
        if (at.size() == 2) {  // restock: stop the shop's timers, start again
            shop->unscheduleAll();
            shop->schedule("updateSecond", 1.0, tick);
        }
    };
    shop->schedule("updateSecond", 1.0, tick);
    h.advance(4.0 + 1e-9);
    ASSERT_GE(at.size(), 3u);
    EXPECT_NEAR(at[1], 2.0, 1e-9);
    EXPECT_NEAR(at[2] - at[1], 1.0, 1.0 / 60 + 1e-9) << "the next tick comes one interval later";
    EXPECT_TRUE(shop->isScheduled("updateSecond"));
}

// Without the reset, 0.9 + 0.9 s would already have produced a tick. With it the count stands at
// 0.9 and needs the last 0.1. The key list shows that the old timer was replaced, not joined by a
// second one.
TEST(Scheduler, SchedulingAKeyAgainResetsItsTime) {
    Harness h;
    auto n = attached(h);
    int ticks = 0;
    auto fn = [&](float) { ++ticks; };
    n->schedule("t", 1.0, fn);
    h.advance(0.9);
    n->schedule("t", 1.0, fn);  // restart from scratch
    h.advance(0.9);
    EXPECT_EQ(ticks, 0);
    h.advance(0.1);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(n->timerKeys(), (std::vector<std::string>{"t"}));
}

// All three timers fall due together. They fire in the order they were scheduled, across nodes and
// not node by node, and third is cancelled by a.second when it is already due.
TEST(Scheduler, TimersFireInSchedulingOrderAndAnUnscheduledOneStaysSilent) {
    Harness h;
    auto a = attached(h);
    auto b = attached(h);
    std::vector<std::string> order;
    b->schedule("first", 1, [&](float) { order.push_back("b.first"); });
    a->schedule("second", 1, [&](float) {
        order.push_back("a.second");
        b->unschedule("third");
    });
    b->schedule("third", 1, [&](float) { order.push_back("b.third"); });
    h.advance(1.0);
    EXPECT_EQ(order, (std::vector<std::string>{"b.first", "a.second"}));
}

// An interval of 0 can have no catch-up, since any amount of time holds endless intervals of that
// length. The 3 s frame therefore gives one tick, like the short one.
TEST(Scheduler, ZeroIntervalFiresOncePerFrame) {
    Harness h;
    auto n = attached(h);
    int ticks = 0;
    n->schedule("each", 0, [&](float) { ++ticks; });
    h.frame(3.0);
    h.frame(1.0 / 60);
    EXPECT_EQ(ticks, 2);
}

}  // namespace
