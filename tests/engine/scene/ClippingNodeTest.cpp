// The clipping node (gauge): its stencil follows and animates with it, its
// clip is the stencil's window box within any clip in force, and an empty
// clip skips the subtree.

#include <gtest/gtest.h>

#include "engine/scene/TestNodes.h"
#include "harness/Harness.h"
#include "scene/ClippingNode.h"
#include "scene/ScaleTo.h"
#include "scene/Sprite.h"

using enginetest::sheetText;
using eng::ClippingNode;
using eng::DrawCommand;
using eng::Harness;
using eng::Rect;
using eng::RefPtr;
using eng::Sprite;

namespace {

// Builds a small gauge, a bar drawn through a stencil, and checks the draw list it yields: which
// PushClip boxes are emitted, which quads lie between them, and where touches are refused.
// makeGauge sets up the tree at (100, 50) in a given parent. The tests then scale or animate the
// stencil, or move an outer one, and rebuild the list with buildDrawList. clipsOf picks the clip
// boxes out of that list for comparison. The stencil goes to the clipping node through create,
// while the fill is an ordinary child.
struct Gauge {
    RefPtr<ClippingNode> clip;
    RefPtr<Sprite> stencil, fill;
};

Gauge makeGauge(Harness& h, eng::Node* parent) {
    h.director().frameCache().addSheetFromText(
        "g.plist", sheetText("g.png", {{"bar.png", 0, 0, 200, 20}, {"stencil.png", 0, 20, 200, 20}}));
    Gauge g;
    g.stencil = Sprite::create("stencil.png");
    // Anchored at the left edge, so scaling x shortens the gauge from the right and its left edge
    // stays at the node's position.
    g.stencil->setAnchorPoint({0, 0});
    g.clip = ClippingNode::create(g.stencil);
    g.fill = Sprite::create("bar.png");
    g.fill->setAnchorPoint({0, 0});
    g.clip->addChild(g.fill);
    g.clip->setPosition(100, 50);
    parent->addChild(g.clip);
    return g;
}

// Keeps the order of the commands, so an outer clip comes before the one nested in it.
std::vector<Rect> clipsOf(const eng::DrawList& list) {
    std::vector<Rect> out;
    for (const auto& c : list.commands())
        if (c.kind == DrawCommand::Kind::PushClip) out.push_back(c.clip);
    return out;
}

TEST(ClippingNode, HalfValueClipsExactlyTheLeftHalf) {
    Harness h;
    Gauge g = makeGauge(h, h.scene());
    g.stencil->setScale(0.5f, 1);
    auto list = h.director().buildDrawList();
    ASSERT_EQ(clipsOf(list), (std::vector<Rect>{Rect(100, 50, 100, 20)}));
    auto quads = list.quadsOf("g.png");
    ASSERT_EQ(quads.size(), 1u) << "the stencil itself is never drawn";
    // The fill keeps its full 200 width. The cut comes from the clip command around the quad, not
    // from a trimmed quad.
    EXPECT_EQ(quads[0].bounds(), Rect(100, 50, 200, 20));
    ASSERT_EQ(list.commands().size(), 3u);
    EXPECT_EQ(list.commands()[2].kind, DrawCommand::Kind::PopClip);
}

TEST(ClippingNode, EmptyClipSkipsTheSubtreeAndIsNeverEmitted) {
    Harness h;
    Gauge g = makeGauge(h, h.scene());
    g.stencil->setScale(0, 1);  // setEmpty
    auto list = h.director().buildDrawList();
    EXPECT_TRUE(list.commands().empty()) << "no fill quad and no zero-size clip";
    // (150, 60) lies within the fill's own box (x 100 to 300, y 50 to 70), so the empty clip is
    // what refuses it.
    EXPECT_FALSE(g.fill->hitTest({150, 60})) << "nothing under an empty clip takes a touch";
}

TEST(ClippingNode, StencilRunsActionsAndFollowsScaledParents) {
    Harness h;
    auto unit = eng::Node::create();
    unit->setScale(0.8f);
    h.scene()->addChild(unit);
    Gauge g = makeGauge(h, unit.get());
    EXPECT_TRUE(g.stencil->isRunning()) << "enters with the clipping node";
    g.stencil->setScale(0, 1);
    g.stencil->runAction(eng::ScaleTo::create(0.5, 0.75f, 1));
    h.advance(0.5);
    EXPECT_EQ(g.stencil->scaleX(), 0.75f);
    // The parent's 0.8 applies to everything: origin (100, 50) becomes (80, 40), width 200 * 0.75
    // * 0.8 = 120, height 20 * 0.8 = 16.
    EXPECT_EQ(clipsOf(h.director().buildDrawList()), (std::vector<Rect>{Rect(80, 40, 120, 16)}));
    g.clip->removeFromParent(false);
    EXPECT_FALSE(g.stencil->isRunning()) << "exits with it";
}

TEST(ClippingNode, NestedClipsIntersect) {
    Harness h;
    auto outerStencil = Sprite::create();
    outerStencil->setContentSize({150, 1000});
    outerStencil->setAnchorPoint({0, 0});
    auto outer = ClippingNode::create(outerStencil);
    h.scene()->addChild(outer);
    Gauge g = makeGauge(h, outer.get());
    auto clips = clipsOf(h.director().buildDrawList());
    ASSERT_EQ(clips.size(), 2u);
    // The outer clip covers x 0 to 150 and the gauge x 100 to 300, so they share x 100 to 150,
    // which is 50 wide.
    EXPECT_EQ(clips[1], Rect(100, 50, 50, 20));
    EXPECT_TRUE(g.fill->hitTest({120, 60}));
    EXPECT_FALSE(g.fill->hitTest({170, 60})) << "inside the gauge but outside the outer clip";

    // The outer clip now starts at x 500 while the gauge ends at 300. The outer clip is still
    // emitted, but the inner one and its fill are skipped.
    outerStencil->setPosition(500, 0);  // the clips no longer meet
    auto list = h.director().buildDrawList();
    EXPECT_EQ(clipsOf(list).size(), 1u);
    EXPECT_TRUE(list.quadsOf("g.png").empty());
}

}  // namespace
