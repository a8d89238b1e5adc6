// The desktop frame pacer on a manual time source: it sleeps up to the next
// frame, measures dt, clamps long stalls and starts afresh after a reset.

#include <gtest/gtest.h>

#include "backend/FramePacer.h"
#include "backend/FrameTimer.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(FramePacer, SleepsToTheFrameRateAndMeasuresDt) {
    struct Case {
        const char* name;
        double work;        // time spent on the frame before asking for the next
        double expectedDt;
        double expectedSleep;
    };
    const Case cases[] = {
        {"no work: sleeps the whole frame", 0.0, kFrame, kFrame},
        {"some work: sleeps the rest", 0.005, kFrame, kFrame - 0.005},
        {"exactly one frame of work: no sleep", kFrame, kFrame, 0.0},
        {"a slow frame is measured as it was", 0.1, 0.1, 0.0},
        {"at the clamp", 0.25, 0.25, 0.0},
        {"a stall is clamped", 3.0, 0.25, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::ManualFrameTimer timer;
        eng::FramePacer pacer(timer);
        pacer.nextFrame();
        timer.advance(c.work);
        double before = timer.slept();
        EXPECT_NEAR(pacer.nextFrame(), c.expectedDt, 1e-9);
        EXPECT_NEAR(timer.slept() - before, c.expectedSleep, 1e-9);
    }
}

TEST(FramePacer, FirstFrameAndTheFrameAfterAResetAreOneNominalFrame) {
    eng::ManualFrameTimer timer;
    eng::FramePacer pacer(timer);
    EXPECT_DOUBLE_EQ(pacer.nextFrame(), kFrame);
    EXPECT_EQ(timer.sleeps(), 0) << "nothing to wait for before the first frame";
    timer.advance(0.01);
    EXPECT_NEAR(pacer.nextFrame(), kFrame, 1e-9);

    // The loop stops (the app in the background) for ten seconds.
    timer.advance(10.0);
    pacer.reset();
    int sleeps = timer.sleeps();
    EXPECT_DOUBLE_EQ(pacer.nextFrame(), kFrame);
    EXPECT_EQ(timer.sleeps(), sleeps) << "the first frame after a restart does not wait";
    // Pacing continues from the restart, not from before the stop.
    timer.advance(0.002);
    EXPECT_NEAR(pacer.nextFrame(), kFrame, 1e-9);
    EXPECT_NEAR(timer.now(), 100.0 + 0.01 + kFrame - 0.01 + 10.0 + kFrame, 1e-9);
}

TEST(FramePacer, LateFramesDoNotTryToCatchUp) {
    eng::ManualFrameTimer timer;
    eng::FramePacer pacer(timer);
    pacer.nextFrame();
    timer.advance(0.05);
    EXPECT_NEAR(pacer.nextFrame(), 0.05, 1e-9);
    // The next frame is due one interval after the late one began.
    double before = timer.slept();
    EXPECT_NEAR(pacer.nextFrame(), kFrame, 1e-9);
    EXPECT_NEAR(timer.slept() - before, kFrame, 1e-9);
}

TEST(FramePacer, UnusableSettingsFallBackToTheDefaults) {
    eng::ManualFrameTimer timer;
    eng::FramePacer zero(timer, 0.0, 0.25);
    EXPECT_DOUBLE_EQ(zero.interval(), kFrame);
    eng::FramePacer lowClamp(timer, kFrame, 0.001);
    EXPECT_DOUBLE_EQ(lowClamp.maxDt(), 0.25);
    eng::FramePacer custom(timer, 0.02, 0.1);
    EXPECT_DOUBLE_EQ(custom.interval(), 0.02);
    EXPECT_DOUBLE_EQ(custom.maxDt(), 0.1);
}

}  // namespace
