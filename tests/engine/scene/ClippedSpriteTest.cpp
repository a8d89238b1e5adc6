// The clipped sprite: its own picture and children draw inside its
// rectangle (following its transform and any clip in force), a child below
// the edge takes no touch there, and without a rectangle it is a plain sprite.

#include <gtest/gtest.h>

#include "engine/scene/TestNodes.h"
#include "harness/Harness.h"
#include "scene/ClippedSprite.h"
#include "scene/ClippingNode.h"

using enginetest::sheetText;
using eng::ClippedSprite;
using eng::DrawCommand;
using eng::Harness;
using eng::Rect;
using eng::RefPtr;
using eng::Sprite;

namespace {

// A 200x40 bar at (100, 300) (anchor bottom-left) with a 20x20 icon at (50, -10) in it.
struct Bar {
    RefPtr<ClippedSprite> bar;
    RefPtr<Sprite> icon;
};

Bar makeBar(Harness& h, eng::Node* parent) {
    h.director().frameCache().addSheetFromText(
        "b.plist", sheetText("b.png", {{"bar.png", 0, 0, 200, 40}, {"icon.png", 0, 40, 20, 20}}));
    Bar b;
    b.bar = ClippedSprite::create("bar.png");
    b.bar->setAnchorPoint({0, 0});
    b.bar->setPosition(100, 300);
    b.icon = Sprite::create("icon.png");
    b.icon->setAnchorPoint({0, 0});
    b.icon->setPosition(50, -10);
    b.bar->addChild(b.icon, 5);
    parent->addChild(b.bar);
    return b;
}

std::vector<DrawCommand::Kind> kindsOf(const eng::DrawList& list) {
    std::vector<DrawCommand::Kind> out;
    for (const auto& c : list.commands()) out.push_back(c.kind);
    return out;
}

TEST(ClippedSprite, DrawsItsPictureAndChildrenInsideTheRectangleOfItsOwnSpace) {
    using K = DrawCommand::Kind;
    Harness h;
    Bar b = makeBar(h, h.scene());
    b.bar->setClip(Rect(-1000, 0, 3000, 1000));  // everything from the bar's bottom edge up

    auto list = h.director().buildDrawList();
    ASSERT_EQ(kindsOf(list), (std::vector<K>{K::PushClip, K::Quad, K::Quad, K::PopClip}));
    EXPECT_EQ(list.commands()[0].clip.minY(), 300) << "the clip starts at the bar's bottom edge";
    EXPECT_EQ(list.quadsOf("b.png")[1].bounds(), Rect(150, 290, 20, 20)) << "the icon keeps its place";

    b.bar->setScale(2);  // the rectangle follows the bar's transform
    EXPECT_EQ(h.director().buildDrawList().commands()[0].clip.minY(), 300);
    b.bar->setPosition(100, 200);
    EXPECT_EQ(h.director().buildDrawList().commands()[0].clip.minY(), 200);
}

TEST(ClippedSprite, ChildrenBelowTheEdgeTakeNoTouchThere) {
    Harness h;
    Bar b = makeBar(h, h.scene());
    EXPECT_TRUE(b.icon->hitTest({160, 295})) << "unclipped, the whole icon takes touches";
    b.bar->setClip(Rect(0, 0, 200, 40));
    EXPECT_FALSE(b.icon->hitTest({160, 295})) << "the part under the bar's edge";
    EXPECT_TRUE(b.icon->hitTest({160, 305}));
}

TEST(ClippedSprite, WithoutARectangleOrOutsideAnOuterClip) {
    using K = DrawCommand::Kind;
    Harness h;
    auto outerStencil = Sprite::create();
    outerStencil->setContentSize({800, 250});
    outerStencil->setAnchorPoint({0, 0});
    auto outer = eng::ClippingNode::create(outerStencil);
    h.scene()->addChild(outer);
    Bar b = makeBar(h, outer.get());

    // No rectangle: a plain sprite under the outer clip only.
    EXPECT_EQ(kindsOf(h.director().buildDrawList()), (std::vector<K>{K::PushClip, K::Quad, K::Quad, K::PopClip}));

    // Its rectangle lies wholly above the outer clip (y 250): nothing of the bar is drawn.
    b.bar->setClip(Rect(0, 0, 200, 40));
    EXPECT_EQ(kindsOf(h.director().buildDrawList()), (std::vector<K>{K::PushClip, K::PopClip}));

    b.bar->clearClip();
    EXPECT_FALSE(b.bar->clip().has_value());
    EXPECT_EQ(h.director().buildDrawList().quadsOf("b.png").size(), 2u);
}

}  // namespace
