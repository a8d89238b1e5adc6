// The element chart, opened from the slot scene's type badge: the marked
// type, moving the mark with its toast, and closing back to the scene.

#include <gtest/gtest.h>

#include "city/SinhkhacView.h"
#include "city/createchar.h"
#include "shell/codes/ModelNumber.h"
#include "support/BuiltAssets.h"
#include "support/FrontEndWorld.h"

using frontend::World;

namespace {

// Scene 10 is added before scene 1 is removed, so the root is not left without a scene in between.
// The result can be null, which callers should assert before using it.
createchar* slotScene(World& w) {
    w.toTitle();
    w.root().addModel(10, 0);
    w.root().removeModel(1, false, true);
    return w.slots();
}

// Null means that the chart is closed; the closing test relies on this both before and after the
// animation.
SinhkhacView* chartOf(createchar* s) { return dynamic_cast<SinhkhacView*>(s->getChildByTag(createchar::kPopupTag)); }

// The types whose icon is disabled (shown in full colour).
std::vector<int> marked(SinhkhacView* chart) {
    // Types count from 1 up to and including kTypes. The result is in ascending order and empty
    // when nothing is marked, so it can be compared directly with a written list.
    std::vector<int> out;
    for (int k = 1; k <= SinhkhacView::kTypes; ++k)
        if (!chart->icon(k)->isEnabled()) out.push_back(k);
    return out;
}

TEST(SinhkhacView, TheTypeBadgeOpensTheChartMarkingTheSlotHerosTypeAndTurnsTheSceneOff) {
    NEED_ASSETS();
    World w;
    createchar* s = slotScene(w);
    ASSERT_NE(s, nullptr);
    // The expected type is looked up in the catalogue and not written down, so the test holds for
    // whichever slot the scene has chosen by itself.
    const int type = w.root().model().heroCatalog.find(w.root().model().character->id)->type;
    ASSERT_TRUE(w.harness().tap(s->badgeButton())) << w.harness().lastError();
    SinhkhacView* chart = chartOf(s);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(marked(chart), std::vector<int>{type});
    // The opening gets time to finish, so the checks that follow meet the chart at rest.
    w.harness().advance(0.5);
    // While it is open the scene's controls and back key are off.
    w.harness().back();
    EXPECT_EQ(w.root().currentModel(), ModelNumber::kCharacterSlots);
    // A tap that returns false was taken by no control, which is the wanted answer here.
    EXPECT_FALSE(w.harness().tap(s->startButton()));
}

// Pairs the number handed to the chart with the icons expected to be disabled. An empty list
// stands for a number that marks nothing, as with 0 and 9.
struct MarkCase {
    int marked;
    std::vector<int> disabled;
};

class SinhkhacViewMark : public ::testing::TestWithParam<MarkCase> {};

TEST_P(SinhkhacViewMark, OnlyTheMarkedTypeIsDisabled) {
    NEED_ASSETS();
    World w;
    createchar* s = slotScene(w);
    // The chart is opened directly and not through the badge, because the badge would pass the
    // hero's type and could not give 0 or 9.
    s->OkNap(0, GetParam().marked);
    SinhkhacView* chart = chartOf(s);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(marked(chart), GetParam().disabled);
    // Pictures are compared for one case only. The marked icon is the disabled one yet shows the
    // plain picture, while its enabled neighbour shows the "_dis" one, the reverse of what the
    // file names suggest.
    if (GetParam().marked == 3) {
        EXPECT_EQ(chart->icon(3)->position(), eng::Vec2(310, 128));
        EXPECT_EQ(World::pictureOf(chart->icon(3)), "herotype3.png");
        EXPECT_EQ(World::pictureOf(chart->icon(4)), "herotype4_dis.png");
    }
}

// 3 lies inside the range and 8 is the last type; 0 and 9 are the numbers just outside on each
// side.
INSTANTIATE_TEST_SUITE_P(Types, SinhkhacViewMark,
                         ::testing::Values(MarkCase{3, {3}}, MarkCase{8, {8}}, MarkCase{0, {}}, MarkCase{9, {}}));

TEST(SinhkhacView, TappingAnIconMovesTheMarkAndToastsItsType) {
    NEED_ASSETS();
    World w;
    createchar* s = slotScene(w);
    // The mark starts on 2, so the single entry found after tapping 6 also proves that the old
    // mark was released.
    s->OkNap(0, 2);
    SinhkhacView* chart = chartOf(s);
    ASSERT_NE(chart, nullptr);
    w.harness().advance(0.5);
    ASSERT_TRUE(w.harness().tap(chart->icon(6))) << w.harness().lastError();
    EXPECT_EQ(marked(chart), std::vector<int>{6});
    EXPECT_EQ(w.toast(), w.root().getText(216));
}

class SinhkhacViewClose : public ::testing::TestWithParam<bool> {};

TEST_P(SinhkhacViewClose, FootAndCloseButtonsCloseAfterTheAnimationAndTurnTheSceneOn) {
    NEED_ASSETS();
    World w;
    createchar* s = slotScene(w);
    s->OkNap(0, 1);
    SinhkhacView* chart = chartOf(s);
    w.harness().advance(0.5);
    // The menu hangs on the chart's child 552 and not on the chart itself, hence the two lookups.
    eng::Node* menu = chart->getChildByTag(552)->getChildByTag(SinhkhacView::kMenuTag);
    // The parameter picks the first or the last child of the menu, so both closing buttons go
    // through the same checks.
    eng::Node* button = GetParam() ? menu->children().front().get() : menu->children().back().get();
    ASSERT_TRUE(w.harness().tap(button)) << w.harness().lastError();
    EXPECT_NE(chartOf(s), nullptr) << "the parent hears only at the end of the closing";
    w.harness().advance(0.6);
    EXPECT_EQ(chartOf(s), nullptr);
    ASSERT_TRUE(w.harness().tap(s->slotButtons()[4])) << "the scene takes taps again";
    w.harness().back();
    // With the chart gone the back key reaches the scene again and leads to the title; with the
    // chart open it did nothing.
    EXPECT_EQ(w.root().currentModel(), ModelNumber::kTitle);
}

INSTANTIATE_TEST_SUITE_P(Buttons, SinhkhacViewClose, ::testing::Values(true, false));

}  // namespace
