// The frame loop: the order of its steps, stopping and starting it, the
// background and foreground hooks, and the game-thread task queue.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "harness/Harness.h"
#include "scene/CallFunc.h"
#include "scene/DelayTime.h"
#include "scene/Layer.h"
#include "scene/MoveTo.h"
#include "scene/Sequence.h"

using eng::Harness;
using eng::Node;
using eng::RefPtr;

namespace {

// Drives the director frame by frame and checks what one frame does and in which order. Recorder
// is a layer that writes to a shared log when a touch or a player step reaches it, and the tests
// add tasks, timers, actions and a draw handler that write there or count their calls. Most state
// sits in locals captured by reference, so it has to outlive the frames that run the callbacks.
// The queue tests rely on a drain happening inside a frame or in shutdown, not at the moment of
// posting.
class Recorder : public eng::Layer {
public:
    static RefPtr<Recorder> create(std::vector<std::string>* log) {
        RefPtr<Recorder> r = eng::makeRef<Recorder>();
        r->log_ = log;
        r->setTouchEnabled(true);
        return r;
    }
    void onTouchesBegan(const std::vector<eng::Touch>&) override { log_->push_back("input"); }
    void stepPlayer(double) override { log_->push_back("player"); }

private:
    // Not owned. It points at a vector in the test, which must still exist whenever a touch or
    // player step arrives.
    std::vector<std::string>* log_ = nullptr;
};

TEST(FrameLoop, StepsRunInTheFixedOrder) {
    Harness h;
    std::vector<std::string> log;
    auto r = Recorder::create(&log);
    h.scene()->addChild(r);
    h.director().registerPlayer(r.get());
    h.frame(1.0 / 60);  // everything above counts from the next frame
    log.clear();
    // The work is set up in an order unlike the expected one (timer, action, touch, task), so the
    // log shows the loop's own order and not that of the calls here.
    r->scheduleOnce("timer", 0, [&](float) { log.push_back("timer"); });
    r->runAction(eng::CallFunc::create([&](Node*) { log.push_back("action"); }));
    h.director().queueTouch(eng::TouchPhase::Began, 1, {5, 5});
    h.director().taskQueue().post([&] { log.push_back("task"); });
    h.director().setDrawHandler([&](const eng::DrawList&) { log.push_back("draw"); });
    h.frame(1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"task", "input", "action", "timer", "player", "draw"}));
    h.director().unregisterPlayer(r.get());
}

TEST(FrameLoop, AFrameAskedForFromInsideAFrameIsRefused) {
    Harness h;
    auto n = Node::create();
    h.scene()->addChild(n);
    // The nested call asks for a whole second. The checks below show that it adds neither to the
    // frame index nor to the elapsed time, which stays at 1/60.
    n->scheduleOnce("nested", 0, [&](float) { h.director().frame(1.0); });
    h.frame(1.0 / 60);
    EXPECT_EQ(h.director().frameIndex(), 1u);
    EXPECT_NEAR(h.director().elapsedTime(), 1.0 / 60, 1e-12);
    EXPECT_TRUE(h.logged("from inside a frame"));
}

TEST(FrameLoop, BackgroundHoldsEverythingAndForegroundResumesWhereItWas) {
    Harness h;
    int paused = 0, resumed = 0;
    h.director().setLifecycleHooks([&] { ++paused; }, [&] { ++resumed; });
    auto popup = Node::create();
    h.scene()->addChild(popup);
    // 400 units in 0.4 s is 1000 per second, so after 0.2 s the popup stands at y 200 and must
    // still be there after the background stay.
    popup->runAction(eng::MoveTo::create(0.4, {0, 400}));
    auto battle = Node::create();
    h.scene()->addChild(battle);
    int ticks = 0;
    battle->schedule("updateTime", 1.0, [&](float) { ++ticks; });
    h.advance(0.2);
    h.background();
    EXPECT_EQ(paused, 1);
    int64_t wall = h.clock().now();
    int tasks = 0;
    h.director().taskQueue().post([&] { ++tasks; });
    h.advance(10);  // the wall clock runs on, no frame runs
    EXPECT_EQ(h.clock().now(), wall + 10);
    EXPECT_EQ(tasks, 0);
    EXPECT_NEAR(popup->position().y, 200, 1e-3);
    EXPECT_EQ(ticks, 0);
    h.foreground();
    EXPECT_EQ(resumed, 1);
    // Both calls pass the same 9.5 s. The first one after the return yields one nominal interval,
    // the second is cut to the upper limit, so a long absence cannot become one huge step.
    EXPECT_DOUBLE_EQ(h.director().realtimeDelta(9.5), eng::Director::kFrameInterval) << "the frame clock restarts";
    EXPECT_DOUBLE_EQ(h.director().realtimeDelta(9.5), eng::Director::kMaxRealtimeDelta);
    h.frame(1.0 / 60);
    EXPECT_EQ(tasks, 1);
    // Together with the frame above this makes 0.2 s, which completes the move. The one-second
    // timer has then seen 0.2 + 0.2 = 0.4 s and must not have fired.
    h.advance(0.2 - 1.0 / 60);
    EXPECT_NEAR(popup->position().y, 400, 1e-3);
    EXPECT_EQ(ticks, 0);
    h.advance(1.0);
    EXPECT_EQ(tasks, 1);
    EXPECT_EQ(ticks, 1);
}

TEST(TaskQueue, PostedDuringTheDrainRunsNextFrameInArrivalOrder) {
    Harness h;
    std::vector<int> ran;
    auto& q = h.director().taskQueue();
    q.post([&] {
        ran.push_back(1);
        // Posting from a running task is allowed, but the new task waits for the next drain. A
        // task that keeps posting itself therefore cannot hold a frame forever.
        q.post([&] { ran.push_back(3); });
    });
    q.post([&] { ran.push_back(2); });
    h.frame(1.0 / 60);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    h.frame(1.0 / 60);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST(TaskQueue, StopAndRestartInsideATaskIsHarmless) {
    Harness h;
    auto& d = h.director();
    int after = 0;
    // With the loop stopped, the frame below runs nothing and the task stays queued.
    d.stopLoop();
    d.taskQueue().post([&] {
        d.stopLoop();
        d.startLoop();
        ++after;
    });
    h.frame(1.0 / 60);
    EXPECT_EQ(after, 0);
    d.startLoop();
    h.frame(1.0 / 60);
    // A second frame shows that the stop and start inside the task did not make it run again.
    h.frame(1.0 / 60);
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(d.loopStopped());
}

TEST(TaskQueue, PostsFromOtherThreadsAllRunOnceInEachThreadsOrder) {
    Harness h;
    auto& q = h.director().taskQueue();
    constexpr int kThreads = 4, kEach = 500;
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Each task writes to its own thread's list, and t and i are copied in because both
            // loop variables change. The lists are filled during the drain on the test's thread,
            // so they need no lock.
            for (int i = 0; i < kEach; ++i) q.post([&seen, t, i] { seen[t].push_back(i); });
        });
    // Joined before the frame, so all 4 * 500 = 2000 tasks are queued when its single drain
    // begins.
    for (auto& th : threads) th.join();
    h.frame(1.0 / 60);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kEach));
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i);
    }
}

TEST(TaskQueue, ShutdownRunsWhatIsLeftOnceThenRefusesPosts) {
    Harness h;
    auto& d = h.director();
    int credited = 0;
    bool sceneStillThere = false;
    d.taskQueue().post([&] {
        ++credited;
        sceneStillThere = d.runningScene() != nullptr;
        // Refused although the drain is still going on, so a last task cannot add further work to
        // the shutdown. The count stays at 1.
        EXPECT_FALSE(d.taskQueue().post([&] { ++credited; }));
    });
    d.shutdown();
    EXPECT_EQ(credited, 1);
    EXPECT_TRUE(sceneStillThere) << "tasks run before the root is released";
    EXPECT_FALSE(d.taskQueue().post([] {}));
    EXPECT_EQ(d.runningScene(), nullptr);
    h.frame(1.0 / 60);
    EXPECT_EQ(credited, 1);
}

}  // namespace
