// The bar gauge: building it, the clamped value, the 0.5 s move that starts
// from where the bar stands, and the direction of each type.

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "widgets/RuneClass.h"

namespace {

// The cut frame's odd size matters: 97 and 17 halve to 48 and 8 with the remainder dropped, so a
// new size here changes the positions expected by the placement test.
const char* kSheet =
    "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n"
    "    <key>bar_bg.png</key><dict><key>frame</key><string>{{0,0},{100,20}}</string></dict>\n"
    "    <key>bar_fill.png</key><dict><key>frame</key><string>{{0,20},{96,15}}</string></dict>\n"
    "    <key>bar_cut.png</key><dict><key>frame</key><string>{{0,40},{97,17}}</string></dict>\n"
    "  </dict>\n  <key>metadata</key>\n  <dict>\n    <key>textureFileName</key><string>bar.png</string>\n"
    "    <key>size</key><string>{128,128}</string>\n  </dict>\n</dict>\n</plist>\n";

// One gauge on its own harness. The sheet is registered before setPro names its frames, and the
// gauge joins the scene so that advancing the harness runs its moves. The harness is declared
// first, so it is destroyed after the gauge's reference.
struct Gauge {
    eng::Harness h;
    eng::RefPtr<RuneClass> rune;
    explicit Gauge(int type) {
        h.director().frameCache().addSheetFromText("ui/bar.plist", kSheet);
        rune = RuneClass::create();
        rune->setPro(7, "bar_bg.png", "bar_fill.png", "bar_cut.png", 150, 14, 650, 335, type);
        h.scene()->addChild(rune);
    }
    // Type 0 moves along y and every other type along x, so the tests can check the moving scale
    // and the fixed one without repeating the choice.
    float along() const { return rune->type() == 0 ? rune->stencil()->scaleY() : rune->stencil()->scaleX(); }
    float across() const { return rune->type() == 0 ? rune->stencil()->scaleX() : rune->stencil()->scaleY(); }
};

TEST(RuneClass, BuildsTheBackgroundAndPlacesTheStencilByType) {
    struct Case {
        int type;
        eng::Vec2 anchor;
        eng::Vec2 position;
    };
    // The stencil frame is 97 × 17: halves 48 and 8 in whole numbers.
    for (Case c : {Case{0, {0.5f, 0}, {0, -8}}, Case{1, {0, 0.5f}, {-48, 0}}, Case{2, {1, 0.5f}, {48, 0}},
                   Case{5, {0.5f, 0.5f}, {0, 0}}}) {
        Gauge g(c.type);
        EXPECT_EQ(g.rune->contentSize(), eng::Size(150, 14));
        EXPECT_EQ(g.rune->position(), eng::Vec2(650, 335));
        EXPECT_EQ(g.rune->frameName(), "bar_bg.png");
        EXPECT_EQ(g.rune->id(), 7);
        EXPECT_EQ(g.rune->stencil()->anchorPoint(), c.anchor) << "type " << c.type;
        EXPECT_EQ(g.rune->stencil()->position(), c.position) << "type " << c.type;
        eng::Node* clip = g.rune->fill()->parent();
        ASSERT_NE(clip, nullptr);
        // Half of the 150 × 14 given to setPro, which centres the clip on the bar.
        EXPECT_EQ(clip->position(), eng::Vec2(75, 7));
        EXPECT_EQ(clip->zOrder(), 10);
        EXPECT_FLOAT_EQ(g.along(), 1.0f) << "a new gauge shows full";
    }
}

TEST(RuneClass, AValueBeforeTheMaximumIsOnlyStored) {
    Gauge g(1);
    g.rune->setValue(40);
    // Twice the length of a move, so one started by mistake would have shown by now.
    g.h.advance(1.0);
    EXPECT_EQ(g.rune->value(), 40);
    EXPECT_FLOAT_EQ(g.along(), 1.0f);
    EXPECT_EQ(g.rune->stencil()->numberOfRunningActions(), 0);
}

TEST(RuneClass, ValuesAreClampedAndTheBarMovesAlongItsDirectionOnly) {
    struct Case {
        int type;
        int value;
        int stored;
        float fraction;
    };
    for (Case c : {Case{1, 150, 100, 1.0f}, Case{1, -5, 0, 0.0f}, Case{1, 25, 25, 0.25f}, Case{0, 60, 60, 0.6f},
                   Case{2, 30, 30, 0.3f}}) {
        Gauge g(c.type);
        g.rune->setMax(100);
        // A new gauge shows full, so without this the case that ends at 1.0 would pass even if the
        // bar never moved.
        g.rune->setEmpty();
        g.rune->setValue(c.value);
        EXPECT_EQ(g.rune->value(), c.stored);
        // 0.6 s covers the 0.5 s move and the frame it waits before starting.
        g.h.advance(0.6);
        EXPECT_FLOAT_EQ(g.along(), c.fraction) << "type " << c.type << " value " << c.value;
        EXPECT_FLOAT_EQ(g.across(), 1.0f);
        EXPECT_EQ(g.rune->stencil()->numberOfRunningActions(), 0) << "the move has stopped itself";
    }
}

TEST(RuneClass, ASecondValueStartsFromWhereTheBarStandsAndTakesItsOwnHalfSecond) {
    Gauge g(1);
    g.rune->setMax(100);
    g.rune->setEmpty();
    g.rune->setValue(100);
    g.h.advance(0.2 + 1.0 / 60);  // the move starts one frame after the call
    // About 0.2 s of a 0.5 s move to full, so near 0.4; the bounds leave room for frame steps.
    const float reached = g.along();
    EXPECT_GT(reached, 0.3f);
    EXPECT_LT(reached, 0.5f);
    g.rune->setValue(0);
    g.h.frame(1.0 / 60);  // the new move begins: it starts from the scale reached
    // 0.1 s is a fifth of the new move: from 0.4 the bar falls to about 0.32, above the 0.28
    // bound. A move restarting from full would stand near 0.8 and fail the check against the scale
    // reached.
    g.h.frame(0.1);
    EXPECT_LT(g.along(), reached);
    EXPECT_GT(g.along(), reached * 0.7f) << "a fifth of the way down from where it stood";
    // 0.45 s into the second move, so a tenth of the way is left; the next 0.1 s passes its end.
    g.h.advance(0.35);
    EXPECT_GT(g.along(), 0.0f) << "not yet 0.5 s after the second call";
    g.h.advance(0.1);
    EXPECT_FLOAT_EQ(g.along(), 0.0f);
}

TEST(RuneClass, EmptyingStopsAMoveAtOnce) {
    Gauge g(0);
    g.rune->setMax(10);
    // No setEmpty first, so this move runs down from full towards 0.5 and is still under way when
    // it is stopped.
    g.rune->setValue(5);
    g.h.advance(0.2);
    g.rune->setEmpty();
    EXPECT_FLOAT_EQ(g.along(), 0.0f);
    EXPECT_FLOAT_EQ(g.across(), 1.0f);
    // Long enough for the old move to have finished; had it survived, the bar would stand at 0.5.
    g.h.advance(0.5);
    EXPECT_FLOAT_EQ(g.along(), 0.0f) << "the stopped move does not come back";
}

}  // namespace
