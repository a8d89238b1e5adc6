// The node tree: draw order, tags, transforms, opacity, visibility and the
// refusals of misuse.

#include <gtest/gtest.h>

#include <map>

#include "engine/scene/TestNodes.h"
#include "harness/Harness.h"
#include "scene/DelayTime.h"
#include "scene/Layer.h"
#include "scene/MoveTo.h"
#include "scene/Sequence.h"

using enginetest::drawnNames;
using enginetest::Marker;
using eng::Harness;
using eng::Node;
using eng::RefPtr;
using eng::Vec2;

namespace {

// Both axes get a tolerance of 1e-3 because the points come out of chained floating-point
// transforms, where exact equality would fail on rounding alone. The text in what is printed on
// failure, which is the only way to tell the table rows and repeated calls apart.
void expectNear(Vec2 a, Vec2 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3) << what;
}

// The z values are added out of order so that neither insertion order nor a plain sort by z passes
// by luck. Sorted, the children are icon -5, overlayA -3, overlayB -2, then zero 0, label 1 and
// glow 1. The button's own picture, frame, falls between -2 and 0, so z 0 already counts as in
// front. Label precedes glow only because it was added first.
TEST(NodeTree, DrawsNegativeZThenOwnPictureThenTheRestInArrivalOrder) {
    Harness h;
    auto button = Marker::create("frame");
    h.scene()->addChild(button);
    button->addChild(Marker::create("label"), 1);
    button->addChild(Marker::create("icon"), -5);
    button->addChild(Marker::create("overlayB"), -2);
    button->addChild(Marker::create("overlayA"), -3);
    button->addChild(Marker::create("glow"), 1);
    button->addChild(Marker::create("zero"), 0);
    EXPECT_EQ(drawnNames(h.director().buildDrawList()),
              (std::vector<std::string>{"icon", "overlayA", "overlayB", "frame", "zero", "label", "glow"}));

    // A new z gives a new arrival: the node goes last among equal z.
    Node* label = nullptr;
    // The pointer is borrowed, as button goes on owning the node. Label was added before glow and
    // both have z 1, so the first match is label.
    for (auto& c : button->children())
        if (c->zOrder() == 1) { label = c.get(); break; }
    ASSERT_NE(label, nullptr);
    // The value does not change, yet the call still counts as a new arrival, so an early return
    // for an equal z would break this order. Label moves from before glow to after it.
    label->setZOrder(1);
    EXPECT_EQ(drawnNames(h.director().buildDrawList()),
              (std::vector<std::string>{"icon", "overlayA", "overlayB", "frame", "zero", "glow", "label"}));
}

// Covers the lookups and removals that find something, those that find nothing, and the additions
// that must be refused without changing either tree.
TEST(NodeTree, TagLookupRemovalAndMisuse) {
    Harness h;
    auto parent = Node::create();
    auto late = Marker::create("late");
    auto early = Marker::create("early");
    // Both children share tag 7, but the one added first has the higher z. Insertion order and
    // draw order therefore disagree, and the lookup below can tell which of them is used.
    parent->addChild(late, 5, 7);
    parent->addChild(early, 1, 7);
    EXPECT_EQ(parent->getChildByTag(7), early.get()) << "first in draw order, not first added";
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    auto pretagged = Node::create();
    pretagged->setTag(9);
    parent->addChild(pretagged, 2);
    EXPECT_EQ(parent->getChildByTag(9), pretagged.get()) << "adding without a tag keeps the child's own";
    // Takes the third child out again, so the size check below expects just late and early.
    parent->removeChild(pretagged.get());

    parent->removeChildByTag(8);  // absent tag: nothing
    EXPECT_EQ(parent->children().size(), 2u);

    auto other = Node::create();
    EXPECT_FALSE(other->addChild(early)) << "a node with a parent is refused";
    EXPECT_EQ(early->parent(), parent.get());
    // Early is already a child of parent, so accepting this would close a cycle and any walk up or
    // down the tree would never end. Adding a node to itself, checked next, is the shortest such
    // cycle.
    EXPECT_FALSE(early->addChild(parent)) << "an ancestor cannot become a child";
    EXPECT_FALSE(parent->addChild(parent));
    EXPECT_FALSE(parent->addChild(RefPtr<Node>()));
    EXPECT_TRUE(h.logged("already has a parent"));

    other->removeFromParent();  // parentless: nothing
    // Removes a single match, not every node with the tag. Early at z 1 comes before late at z 5,
    // so early goes and the same lookup then finds late.
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7), late.get());
    EXPECT_EQ(early->parent(), nullptr);
    parent->removeAllChildren();
    EXPECT_TRUE(parent->children().empty());
    EXPECT_EQ(late->parent(), nullptr);
}

// Traces the design space of 800 by 480 onto a window twice that size, where sx and sy are both 2.
// Root scales about its centre (800, 480), which maps a point (x, y) in root to (2x - 800, 2y -
// 480) in the window.
TEST(NodeTree, RootLayerAndScenePlacementOnADoubleSizeWindow) {
    eng::HarnessOptions o;
    o.width = 1600;
    o.height = 960;
    Harness h(o);
    float sx = h.sx(), sy = h.sy();
    auto root = eng::Layer::create();  // window-sized, scales about its centre
    root->setScale(sx, sy);
    h.scene()->addChild(root, 0, 0);
    auto scene = eng::Layer::create();
    // The offset cancels the shift caused by scaling root about its centre. Here it is (400, 240),
    // which root maps to 2 * 400 - 800 = 0 and 2 * 240 - 480 = 0, so the scene's origin lands in
    // the window's corner.
    scene->setPosition(400 * sx - 400, 240 * sy - 240);
    root->addChild(scene, 0, 2);
    auto toast = Marker::create("toast", eng::Size(0, 0));
    toast->setAnchorPoint({0.5f, 0.5f});
    // The toast is a child of root, not of scene, so it needs its own placement. Its position
    // (800, 660) maps to (800, 840) in the window, which is (400, 420) in design units.
    toast->setPosition(400 * sx, 240 * sy + 180);
    root->addChild(toast, 1000, 234);

    expectNear(scene->convertToWorldSpace({0, 0}), {0, 0}, "design origin");
    expectNear(scene->convertToWorldSpace({800, 480}), {1600, 960}, "design top-right");
    expectNear(h.toDesign(toast->convertToWorldSpace({0, 0})), {400, 420}, "toast centre");
    expectNear(scene->convertToNodeSpace({1600, 960}), {800, 480}, "back to design");
}

// Each row sends one local point through nodeToParent. The local point is taken relative to the
// anchor point, scaled, rotated and then moved to the position. In the mirror row (40, 0) is (20,
// -10) from the anchor, becomes (-6, -3) after scaling and ends at (94, 47).
TEST(NodeTree, TransformsFollowPositionAnchorScaleAndRotation) {
    Harness h;
    struct Case {
        const char* what;
        Vec2 pos, anchor;
        eng::Size size;
        float sx, sy, rot;
        bool ignoreAnchor;
        Vec2 local, parent;
    };
    const Case cases[] = {
        {"anchor names the position", {100, 50}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, false, {0, 0}, {80, 40}},
        {"scale about the anchor", {100, 50}, {0.5f, 0.5f}, {40, 20}, 2, 2, 0, false, {40, 20}, {140, 70}},
        {"mirror", {100, 50}, {0.5f, 0.5f}, {40, 20}, -0.3f, 0.3f, 0, false, {40, 0}, {94, 47}},
        {"clockwise rotation", {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, false, {1, 0}, {0, -1}},
        {"ignoring the anchor: position is the corner", {230, 250}, {0.5f, 0.5f}, {380, 300}, 1, 1, 0, true, {0, 0}, {230, 250}},
        {"ignoring the anchor, scaled about it", {230, 250}, {0.5f, 0.5f}, {380, 300}, 2, 2, 0, true, {0, 0}, {40, 100}},
    };
    for (const Case& c : cases) {
        auto n = Node::create();
        n->setPosition(c.pos);
        n->setAnchorPoint(c.anchor);
        n->setContentSize(c.size);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rot);
        // With the flag set, the position names the unscaled corner, but scaling still happens
        // about the anchor. In the last row the anchor sits at (230 + 190, 250 + 150) = (420,
        // 400), and doubling the distance to the corner puts it at (40, 100).
        n->setIgnoreAnchorForPosition(c.ignoreAnchor);
        expectNear(n->nodeToParent().apply(c.local), c.parent, c.what);
    }
}

TEST(NodeTree, TableInAHalfScaleHolderCoversItsBoxInTheListsParent) {
    Harness h;
    auto listParent = Node::create();
    h.scene()->addChild(listParent);
    auto holder = Node::create();
    holder->setScale(0.5f);
    listParent->addChild(holder);
    auto table = Node::create();
    table->setIgnoreAnchorForPosition(true);
    table->setAnchorPoint({0.5f, 0.5f});
    table->setContentSize({380, 300});
    table->setPosition(230, 250);
    table->setScale(2);
    holder->addChild(table);
    // In the holder the doubled table spans (40, 100) to (800, 700). The holder's scale of 0.5
    // then brings that to (20, 50) and (400, 350), the numbers checked below.
    eng::Rect inHolder = table->boxInParent();
    eng::Rect r = holder->nodeToParent().applyRect(inHolder);
    EXPECT_NEAR(r.minX(), 20, 1e-3);
    EXPECT_NEAR(r.minY(), 50, 1e-3);
    EXPECT_NEAR(r.maxX(), 400, 1e-3);
    EXPECT_NEAR(r.maxY(), 350, 1e-3);
    EXPECT_EQ(table->worldBox(), r) << "the list's parent sits at the window origin";
    // Children start at the parent's content-box corner whatever its anchor.
    auto child = Node::create();
    table->addChild(child);
    expectNear(child->convertToWorldSpace({0, 0}), {20, 50}, "child origin");
}

// Two trees side by side: mask does not cascade, so its opacity of 0 must not reach panel, while
// container does cascade and must reach leaf two levels down.
TEST(NodeTree, OpacityIsOwnPictureOnlyUnlessTheParentCascades) {
    Harness h;
    auto mask = Marker::create("mask");
    mask->setOpacity(0);
    auto panel = Marker::create("panel");
    mask->addChild(panel);
    h.scene()->addChild(mask);

    auto container = Node::create();
    container->setCascadeOpacity(true);
    // Leaf has 128 of its own as well, so the two multiply: 128 * 128 / 255 is about 64.
    container->setOpacity(128);
    auto middle = Node::create();  // does not cascade itself
    auto leaf = Marker::create("leaf");
    leaf->setOpacity(128);
    leaf->setColor({10, 20, 30});
    middle->addChild(leaf);
    container->addChild(middle);
    h.scene()->addChild(container);
    container->setColor({1, 2, 3});

    std::map<std::string, eng::DrawQuad> byName;
    // Quads are looked up by texture, which for a marker is its name. The names must stay unique,
    // since a later quad with the same texture would replace the earlier one.
    for (const auto& q : h.director().buildDrawList().quads()) byName[q.texture] = q;
    EXPECT_EQ(byName["mask"].opacity, 0);
    EXPECT_EQ(byName["panel"].opacity, 255) << "a fading mask leaves its panel alone";
    EXPECT_EQ(byName["leaf"].opacity, 64) << "the cascade reaches through a plain node";
    EXPECT_EQ(leaf->effectiveOpacity(), 64);
    EXPECT_EQ(byName["leaf"].tint, eng::Color3B(10, 20, 30)) << "colour does not cascade";
}

// Visibility affects drawing alone. The move on the child runs its full 0.5 s while the parent is
// hidden, so the child is already at its target when the parent is shown again.
TEST(NodeTree, HiddenSubtreeIsNotDrawnButKeepsItsActions) {
    Harness h;
    auto parent = Marker::create("parent");
    auto child = Marker::create("child");
    parent->addChild(child);
    h.scene()->addChild(parent);
    parent->setVisible(false);
    child->runAction(eng::MoveTo::create(0.5, {50, 60}));
    EXPECT_TRUE(h.director().buildDrawList().quads().empty());
    h.advance(0.5);
    EXPECT_EQ(child->position(), Vec2(50, 60));
    parent->setVisible(true);
    EXPECT_EQ(drawnNames(h.director().buildDrawList()), (std::vector<std::string>{"parent", "child"}));
}

// Running is inherited from the scene through the whole chain of parents. A node with a parent is
// still not running if that chain does not reach the scene.
TEST(NodeTree, RunningStateFollowsTheRunningTree) {
    Harness h;
    auto a = Node::create();
    auto b = Node::create();
    a->addChild(b);
    EXPECT_FALSE(b->isRunning());
    h.scene()->addChild(a);
    EXPECT_TRUE(a->isRunning());
    EXPECT_TRUE(b->isRunning());
    // Only a is detached. B keeps its parent but must stop running with it.
    a->removeFromParent(false);
    EXPECT_FALSE(b->isRunning());
}

}  // namespace
