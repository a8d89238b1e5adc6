// City rain: the same seed gives the same drops, its randomness never
// touches the game's stream, freezing holds it, and it rests off the tree.

#include <gtest/gtest.h>

#include "engine/scene/TestNodes.h"
#include "harness/Harness.h"
#include "scene/ParticleRain.h"

using eng::Harness;
using eng::ParticleRain;

namespace {

// Compares drop by drop in order and with exact floats, not within a tolerance: equal seeds and
// equal steps must give identical values. Checking the count first keeps the index valid for both
// lists.
bool sameDrops(const ParticleRain& a, const ParticleRain& b) {
    if (a.drops().size() != b.drops().size()) return false;
    for (size_t i = 0; i < a.drops().size(); ++i) {
        const auto &x = a.drops()[i], &y = b.drops()[i];
        if (!(x.position == y.position) || x.length != y.length || x.speed != y.speed || x.alpha != y.alpha) return false;
    }
    return true;
}

TEST(ParticleRain, TheSameSeedGivesTheSameDropsAndLeavesTheGameStreamAlone) {
    Harness h;
    // Serves as the control for the last check. If the rain had drawn even one number from the
    // harness's stream, the two next values would no longer line up.
    eng::Random untouched(1);  // the harness's stream starts from seed 1 too
    auto a = ParticleRain::create(77);
    auto b = ParticleRain::create(77);
    auto c = ParticleRain::create(78);
    h.scene()->addChild(a, 300);
    h.scene()->addChild(b, 300);
    h.scene()->addChild(c, 300);
    h.advance(1.0);
    ASSERT_GT(a->drops().size(), 20u);
    EXPECT_TRUE(sameDrops(*a, *b));
    EXPECT_FALSE(sameDrops(*a, *c));
    for (const auto& d : a->drops()) {
        EXPECT_LE(d.position.y, 480);
        // The position is the lower end of a streak, so a drop may live on below the edge until
        // its upper end has passed 0 too.
        EXPECT_GE(d.position.y + d.length, 0);
        // The sides are widened by the sideways drift over a full fall of 480, so slanted drops
        // may lie beyond the window's left or right edge.
        EXPECT_GE(d.position.x, -480 * ParticleRain::kSlant);
        EXPECT_LE(d.position.x, 800 + 480 * ParticleRain::kSlant);
    }
    EXPECT_EQ(h.random().next31(), untouched.next31()) << "rain drew from the game's random stream";
}

TEST(ParticleRain, DropsFallOutOfTheBottomAndAreDrawnOneQuadEach) {
    Harness h;
    auto rain = ParticleRain::create(5);
    h.scene()->addChild(rain, 300);
    h.advance(0.5);
    auto quads = h.director().buildDrawList().quads();
    ASSERT_EQ(quads.size(), rain->drops().size());
    for (const auto& q : quads) {
        EXPECT_EQ(q.texture, "") << "the built-in flat streak";
        // Corner 2 is the top right and corner 1 the bottom right, so this also catches a streak
        // of no height.
        EXPECT_GT(q.corners[2].y, q.corners[1].y) << "streaks stand upright";
    }
    // Every drop is below the top a moment after it was born, and all of them leave once the rain stops.
    float topBefore = 0;
    for (const auto& d : rain->drops()) topBefore = std::max(topBefore, d.position.y);
    // No new drops may be born from here on. Otherwise a fresh one near the top could be higher
    // than topBefore and fail the next check.
    rain->setRate(0);
    h.advance(0.1);
    for (const auto& d : rain->drops()) EXPECT_LT(d.position.y, topBefore);
    h.advance(2.0);
    EXPECT_TRUE(rain->drops().empty());
}

TEST(ParticleRain, AFrameNameGivesTheStreaksAPicture) {
    Harness h;
    h.director().frameCache().addSheetFromText("fx/rain.plist", enginetest::sheetText("rain.png", {{"drop.png", 4, 8, 2, 16}}));
    auto rain = ParticleRain::create(5, "drop.png");
    h.scene()->addChild(rain);
    h.advance(0.2);
    // The quads are looked up under the sheet's image path, and each one uses the frame's area of
    // that image instead of the flat streak.
    auto quads = h.director().buildDrawList().quadsOf("fx/rain.png");
    ASSERT_FALSE(quads.empty());
    EXPECT_EQ(quads.size(), rain->drops().size());
    EXPECT_EQ(quads[0].source, eng::Rect(4, 8, 2, 16));
}

TEST(ParticleRain, FrozenRainDoesNotMove) {
    Harness h;
    auto rain = ParticleRain::create(9);
    // Same seed and same steps as the other rain, so the twin shows where the drops would be
    // without the freeze.
    auto twin = ParticleRain::create(9);
    h.scene()->addChild(rain);
    h.scene()->addChild(twin);
    h.advance(0.5);
    // A copy, because auto drops the reference; the live list would change along with the rain.
    auto before = rain->drops();
    rain->setFrozen(true);
    h.advance(0.5);
    ASSERT_EQ(rain->drops().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(rain->drops()[i].position, before[i].position);
    EXPECT_FALSE(sameDrops(*rain, *twin));
    // Thawed, it goes on as if the frozen frames had never been.
    twin->setFrozen(true);
    rain->setFrozen(false);
    h.advance(0.5);
    EXPECT_TRUE(sameDrops(*rain, *twin));
}

TEST(ParticleRain, RestsOffTheTreeAndResumesOnReentry) {
    Harness h;
    auto rain = ParticleRain::create(3);
    h.advance(1.0);
    EXPECT_TRUE(rain->drops().empty()) << "built but not added: no time passes";
    h.scene()->addChild(rain);
    h.advance(0.5);
    auto before = rain->drops();
    ASSERT_FALSE(before.empty());
    // The local RefPtr keeps the node alive off the tree, so its drops can still be compared and
    // it can be added again.
    rain->removeFromParent(false);
    h.advance(1.0);
    ASSERT_EQ(rain->drops().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(rain->drops()[i].position, before[i].position);
    h.scene()->addChild(rain);
    // A single frame must already move the drops, so re-entry restarts the rain without any
    // further call.
    h.frame(1.0 / 60);
    EXPECT_LT(rain->drops()[0].position.y, before[0].position.y);
    // The game's unschedule calls do not stop it.
    rain->unscheduleAll();
    auto y = rain->drops()[0].position.y;
    h.frame(1.0 / 60);
    EXPECT_LT(rain->drops()[0].position.y, y);
}

}  // namespace
