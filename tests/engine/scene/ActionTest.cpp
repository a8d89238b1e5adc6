// Actions: exact timing to the frame, start values, leftover time, stops
// from inside call-backs, and held runs of nodes not yet on the screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/Harness.h"
#include "scene/CallFunc.h"
#include "scene/DelayTime.h"
#include "scene/FadeTo.h"
#include "scene/MoveTo.h"
#include "scene/RepeatForever.h"
#include "scene/RotateBy.h"
#include "scene/ScaleTo.h"
#include "scene/Sequence.h"
#include "scene/Spawn.h"

using eng::CallFunc;
using eng::DelayTime;
using eng::Harness;
using eng::MoveTo;
using eng::Node;
using eng::RefPtr;
using eng::ScaleTo;
using eng::Sequence;
using eng::Vec2;

namespace {

// Runs actions on nodes under a Harness scene, steps time by hand and compares the node's
// properties with values worked out from the durations. Nodes made by attached are in the scene at
// once, so their actions advance with the next frame; a node outside the scene keeps its runs on
// hold. Harness::frame runs one frame of the given length, while advance covers a span in frames
// of a sixtieth of a second. The choice matters: one long frame tests how leftover time passes
// from step to step, many short ones test on which frame something ends.
RefPtr<Node> attached(Harness& h) {
    auto n = Node::create();
    h.scene()->addChild(n);
    return n;
}

TEST(Actions, NFramesOfASixtiethEndAnNSixtiethsActionOnFrameN) {
    // A sixtieth has no exact binary form, so the sum of N frames can differ slightly from N / 60.
    // That rounding must not push the end to frame N + 1, and 300 frames give it the most room to
    // build up.
    for (int frames : {1, 12, 18, 21, 24, 300}) {
        Harness h;
        auto n = attached(h);
        bool done = false;
        n->runAction(Sequence::create({MoveTo::create(frames / 60.0, {100, 0}), CallFunc::create([&](Node*) { done = true; })}));
        // Stops one frame short of the end; for a single-frame action the loop body does not run
        // at all.
        for (int i = 1; i < frames; ++i) h.frame(1.0 / 60);
        EXPECT_FALSE(done) << frames;
        EXPECT_LT(n->position().x, 100) << frames;
        h.frame(1.0 / 60);
        EXPECT_TRUE(done) << frames;
        EXPECT_EQ(n->position().x, 100) << "a step ends on its exact target";
    }
}

TEST(Actions, OneLongFrameRunsEveryStepAndCallBackOnceInOrder) {
    Harness h;
    auto n = attached(h);
    std::vector<std::string> log;
    auto note = [&](const char* what) {
        // The label is captured by value because note has returned by the time the call-back runs;
        // the log is shared by reference.
        return CallFunc::create([&log, what](Node* t) {
            log.push_back(std::string(what) + "@" + std::to_string(static_cast<int>(t->position().y)));
        });
    };
    n->runAction(Sequence::create({MoveTo::create(0.3, {0, 340}), note("apex"), MoveTo::create(0.1, {0, 240}), note("end"),
                                   eng::FadeTo::create(0.2, 0), note("faded")}));
    h.frame(1.0);
    // The steps take 0.6 s in all, so one frame of 1 s covers them. The logged heights prove that
    // each move had reached its target before its call-back ran: "apex" sees 340, not the final
    // 240.
    EXPECT_EQ(log, (std::vector<std::string>{"apex@340", "end@240", "faded@240"}));
    EXPECT_EQ(n->opacity(), 0);
    EXPECT_EQ(n->numberOfRunningActions(), 0);
}

TEST(Actions, EachStepReadsItsStartWhenItBegins) {
    Harness h;
    auto n = attached(h);
    // Gives the second move a wrong start to fall for: read when the sequence is built, it would
    // be -240 and the halfway point 0.
    n->setPosition(0, -240);
    n->runAction(Sequence::create({MoveTo::create(0.3, {0, 340}), MoveTo::create(0.1, {0, 240})}));
    h.advance(0.35);  // halfway through the second move, which starts at the apex
    // The second move runs from 340 to 240, and 0.05 s of its 0.1 s have passed, which gives 290.
    EXPECT_NEAR(n->position().y, 290, 1e-3);

    // A bar still moving starts again from its present scale.
    auto bar = attached(h);
    bar->setScale(0, 1);
    bar->runAction(ScaleTo::create(0.5, 1, 1));
    h.advance(0.25);
    EXPECT_NEAR(bar->scaleX(), 0.5, 1e-4);
    bar->stopAllActions();
    bar->runAction(ScaleTo::create(0.5, 0, 1));
    h.advance(0.25);
    // The new run starts from 0.5 and is halfway to 0. Had it started from the full scale of 1,
    // the value would be 0.5.
    EXPECT_NEAR(bar->scaleX(), 0.25, 1e-4);
}

TEST(Actions, ToastGoesInOneFiveSecondFrame) {
    Harness h;
    auto root = attached(h);
    auto toast = Node::create();
    root->addChild(toast, 1000, 234);
    toast->runAction(Sequence::create({DelayTime::create(4), CallFunc::create([](Node* t) { t->removeFromParent(); })}));
    // The call-back removes the toast from its parent while the toast's own sequence is being
    // stepped.
    h.frame(5.0);
    EXPECT_EQ(root->getChildByTag(234), nullptr);
}

TEST(Actions, BannerOfFiveFifteenGoesInTheFrameReachingFiveTwentyFive) {
    Harness h;
    auto root = attached(h);
    auto banner = Node::create();
    root->addChild(banner, 500, 300);
    // A group lasts as long as its longest member, here 0.15 s, so the removal is due at 5.15 s.
    banner->runAction(Sequence::create({DelayTime::create(5), eng::Spawn::create({ScaleTo::create(0.15, 0.1f), MoveTo::create(0.1, {0, 50})}),
                                        CallFunc::create([](Node* t) { t->removeFromParent(); })}));
    // 0.25 is exact in binary, so twenty frames add up to exactly 5 s and use up the delay with
    // nothing left over.
    for (int i = 0; i < 20; ++i) h.frame(0.25);  // 5.00 s
    EXPECT_NE(root->getChildByTag(300), nullptr);
    EXPECT_EQ(banner->scale(), 1.0f) << "the group starts with no time left over";
    h.frame(0.25);  // 5.25 s
    EXPECT_EQ(root->getChildByTag(300), nullptr);
}

TEST(Actions, StopAllInACallBackEndsTheSequenceAtOnce) {
    Harness h;
    auto n = attached(h);
    int later = 0;
    // The stop comes from inside the sequence it ends, so the steps behind it must be dropped
    // although the frame still has time for them.
    n->runAction(Sequence::create({CallFunc::create([](Node* t) { t->stopAllActions(); }), MoveTo::create(0.1, {99, 99}),
                                   CallFunc::create([&](Node*) { ++later; })}));
    h.advance(1.0);
    EXPECT_EQ(n->position(), Vec2(0, 0)) << "the node never moves";
    EXPECT_EQ(later, 0);
}

TEST(Actions, StopAllAlsoDropsRunsSteppedLaterInTheSameFrame) {
    // The move starts before the scale; its call-back stops all in the frame
    // where both end, so the scale never reaches its target.
    Harness h;
    auto icon = attached(h);
    icon->runAction(Sequence::create({MoveTo::create(0.2, {10, 0}), CallFunc::create([](Node* t) { t->stopAllActions(); })}));
    icon->runAction(ScaleTo::create(0.19, 0.85f));
    h.advance(0.2);
    EXPECT_EQ(icon->position(), Vec2(10, 0));
    // After 11 frames (0.183 s) the scale is about 0.855. Frame 12 would finish it, but the stop
    // comes first.
    EXPECT_GT(icon->scale(), 0.85f);
    EXPECT_EQ(icon->numberOfRunningActions(), 0);
}

TEST(Actions, LoadingChainRestartedFromEachCallBackFinishesEveryStep) {
    Harness h;
    auto stencil = attached(h);
    stencil->setScale(0, 1);
    int step = 0;
    double fadeEnd = -1;
    // Each call stops the very sequence that called it, then starts the next one. The variables
    // are captured by reference, so the copies of next handed to CallFunc share one step counter.
    std::function<void(Node*)> next = [&](Node* s) {
        s->stopAllActions();
        ++step;
        // Steps 1 to 11 scale to step / 11, so the last of them lands on exactly 1; step 12 is the
        // fade.
        if (step <= 11) {
            s->runAction(Sequence::create({ScaleTo::create(0.3, step / 11.0f, 1), CallFunc::create(next)}));
        } else {
            s->runAction(Sequence::create({eng::FadeTo::create(0.5, 0), CallFunc::create([&](Node*) {
                                               fadeEnd = h.director().elapsedTime();
                                           })}));
        }
    };
    next(stencil.get());
    // The frame limit ends the loop if the chain breaks and fadeEnd is never set.
    for (int i = 0; i < 400 && fadeEnd < 0; ++i) h.frame(1.0 / 60);
    EXPECT_EQ(step, 12);
    EXPECT_EQ(stencil->scaleX(), 1.0f);
    EXPECT_EQ(stencil->opacity(), 0);
    EXPECT_GE(fadeEnd, 3.8 - 1e-6);
    // Eleven scales of 0.3 s and a fade of 0.5 s make 3.8 s. A run started in a call-back counts
    // from the next frame, so each of the 12 runs may add up to one frame.
    EXPECT_LE(fadeEnd, 3.8 + 12 / 60.0 + 1e-6);
}

TEST(Actions, StoppingAGaugeAnimationSkipsItsFinishCall) {
    Harness h;
    auto stencil = attached(h);
    int finished = 0;
    stencil->runAction(Sequence::create({ScaleTo::create(0.5, 1, 1), CallFunc::create([&](Node*) { ++finished; })}));
    // One frame before the end, the last moment at which the finish call can still be prevented.
    h.advance(0.5 - 1.0 / 60);
    stencil->stopAllActions();  // setEmpty
    stencil->setScale(0, 1);
    h.advance(1);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(stencil->scaleX(), 0);
}

TEST(Actions, DetachingFromACallBackHoldsTheRestOfTheSequence) {
    Harness h;
    auto holder = attached(h);
    auto row = Node::create();
    holder->addChild(row);
    int after = 0;
    // Passing false keeps the row's actions when it leaves, and the local reference keeps the row
    // alive without a parent.
    row->runAction(Sequence::create({CallFunc::create([](Node* n) { n->removeFromParent(false); }), MoveTo::create(0.5, {50, 0}),
                                     CallFunc::create([&](Node*) { ++after; })}));
    h.frame(2.0);  // long enough for everything, but the row left in the first step
    EXPECT_EQ(row->position(), Vec2(0, 0));
    EXPECT_EQ(after, 0);
    // The sequence is held, not dropped.
    EXPECT_EQ(row->numberOfRunningActions(), 1);
    holder->addChild(row);
    h.advance(0.25);
    // Half of the 0.5 s move gives 25, so neither the rest of the 2 s frame nor the time off the
    // scene was counted.
    EXPECT_NEAR(row->position().x, 25, 1e-3) << "the held move runs on after re-entry";
    h.advance(0.25);
    EXPECT_EQ(after, 1);
}

TEST(Actions, OneDescriptionUsedTwiceRunsTwice) {
    Harness h;
    auto n = attached(h);
    // One action object serves three runs on two nodes, so progress and start values must belong
    // to the run and not to the action.
    auto grow = ScaleTo::create(0.1, 2.0f);
    int between = 0;
    n->runAction(Sequence::create({grow, CallFunc::create([&](Node* t) {
                                       ++between;
                                       t->setScale(1);
                                   }),
                                   grow}));
    h.advance(0.15);
    EXPECT_EQ(between, 1);
    // The first use ends at 0.1 s and the call-back resets the scale to 1; half of the second use
    // then gives 1.5.
    EXPECT_NEAR(n->scale(), 1.5, 1e-4) << "the second use runs from the reset scale";
    h.advance(0.05);
    EXPECT_EQ(n->scale(), 2.0f);
    // The same description also runs on a second node independently.
    auto m = attached(h);
    m->runAction(grow);
    n->runAction(grow);
    h.advance(0.1);
    EXPECT_EQ(m->scale(), 2.0f);
}

TEST(Actions, ConcurrentRunsOnOnePropertyApplyInStartOrder) {
    Harness h;
    auto n = attached(h);
    n->runAction(ScaleTo::create(1, 3.0f));
    n->runAction(ScaleTo::create(1, 0.5f));  // started later: wins each frame
    h.advance(0.5);
    // Both apply; the later reads the value the earlier just set, so the
    // result is not either run alone.
    float s = n->scale();
    EXPECT_LT(s, 1.0f);
    h.advance(0.5);
    // Both runs end in the same frame, and the one started later writes last, so its target
    // stands.
    EXPECT_EQ(n->scale(), 0.5f);
}

TEST(Actions, ZeroLengthStepsRunOncePerFrameAndNeverHang) {
    Harness h;
    auto n = attached(h);
    int calls = 0;
    // A body of zero length uses up no time, so repeating for as long as the frame has time left
    // would never finish. One round per frame is the rule, even in a frame of 5 s.
    n->runAction(eng::RepeatForever::create(CallFunc::create([&](Node*) { ++calls; })));
    n->runAction(eng::RepeatForever::create(DelayTime::create(0)));
    h.frame(5.0);
    EXPECT_EQ(calls, 1);
    h.advance(10.0 / 60);
    // Ten more frames of a sixtieth add ten calls to the first.
    EXPECT_EQ(calls, 11);
    EXPECT_EQ(n->numberOfRunningActions(), 2);
}

TEST(Actions, RepeatForeverCarriesLeftoverIntoTheNextRound) {
    Harness h;
    auto spinner = attached(h);
    spinner->runAction(eng::RepeatForever::create(eng::RotateBy::create(0.8, 90)));
    h.frame(2.0);  // two and a half rounds in one frame
    // 2 s over rounds of 0.8 s is 2.5 rounds of 90 degrees, or 225.
    EXPECT_NEAR(spinner->rotation(), 225, 1e-3);
    auto walker = attached(h);
    int flips = 0;
    walker->runAction(eng::RepeatForever::create(Sequence::create(
        {MoveTo::create(1, {10, 0}), CallFunc::create([&](Node*) { ++flips; }), MoveTo::create(1, {0, 0}),
         CallFunc::create([&](Node*) { ++flips; })})));
    h.advance(4.5);
    // A round takes 2 s and flips twice, so 4.5 s give two full rounds and half of the next move
    // to 10.
    EXPECT_EQ(flips, 4);
    EXPECT_NEAR(walker->position().x, 5, 1e-3);
}

TEST(Actions, PopupBuiltBeforeItIsAddedStartsCountingAfterTheAdd) {
    Harness h;
    auto popup = Node::create();
    auto panel = Node::create();
    popup->addChild(panel);
    panel->setPosition(400, -240);
    panel->setScale(0);
    panel->runAction(Sequence::create({ScaleTo::create(0.3, 1.3f), ScaleTo::create(0.1, 1.0f)}));
    panel->runAction(Sequence::create({MoveTo::create(0.3, {400, 340}), MoveTo::create(0.1, {400, 240})}));
    // A whole second passes while the popup is outside the scene, and none of it may count towards
    // the panel's 0.4 s.
    h.advance(1.0);
    EXPECT_EQ(panel->position(), Vec2(400, -240));
    EXPECT_EQ(panel->scale(), 0);
    EXPECT_EQ(panel->numberOfRunningActions(), 2);
    h.scene()->addChild(popup);
    // 23 frames fall one short of 0.4 s, so the panel must still be on its way.
    for (int i = 0; i < 23; ++i) h.frame(1.0 / 60);
    EXPECT_NE(panel->position(), Vec2(400, 240));
    h.frame(1.0 / 60);  // exactly 0.4 s after the add
    EXPECT_EQ(panel->position(), Vec2(400, 240));
    EXPECT_EQ(panel->scale(), 1.0f);
}

TEST(Actions, RunStartedDuringAFrameCountsFromTheNextFrame) {
    Harness h;
    auto n = attached(h);
    auto other = attached(h);
    // Started from a call-back in frame 1: steps from frame 2 on.
    n->runAction(CallFunc::create([&](Node*) { other->runAction(MoveTo::create(2.0 / 60, {2, 0})); }));
    h.frame(1.0 / 60);
    EXPECT_EQ(other->position(), Vec2(0, 0));
    h.frame(1.0 / 60);
    // Frame 2 is the first to count and covers half of the two-frame move.
    EXPECT_NEAR(other->position().x, 1, 1e-4);
    h.frame(1.0 / 60);
    EXPECT_EQ(other->position(), Vec2(2, 0));
}

}  // namespace
