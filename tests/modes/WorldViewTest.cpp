// The campaign world list: world states from the campaign progress, its
// rows of five, and the road into a world's stage chooser inside the city.

#include <gtest/gtest.h>

#include "modes/WorldView.h"
#include "modes/WorldViewGo.h"
#include "shell/codes/PopupTag.h"
#include "support/BuiltAssets.h"
#include "support/CityWorld.h"

namespace {

using WorldViewOnANewCity = citytest::CityTest;

using citytest::Character;
using citytest::World;
using S = WorldView::State;

TEST(WorldView, TheCurrentWorldFollowsTheCampaignProgress) {
    // The table agrees with a current world of (vuotaiid - 1) / 5 + 1, the division cutting toward
    // zero. 5 gives world 1 and 6 gives world 2. -3 gives -4 / 5 = 0 and so still world 1, while
    // -4 gives -5 / 5 = -1 and so world 0, which locks everything. 16 gives world 4, past the
    // three checked.
    struct Case {
        int vuotaiid;
        std::vector<S> worlds;  // worlds 1, 2, 3
    } cases[] = {
        {1, {S::Current, S::Locked, S::Locked}},
        {5, {S::Current, S::Locked, S::Locked}},
        {6, {S::Passed, S::Current, S::Locked}},
        {8, {S::Passed, S::Current, S::Locked}},
        {16, {S::Passed, S::Passed, S::Passed}},  // the last stage of three worlds won
        {0, {S::Current, S::Locked, S::Locked}},
        {-3, {S::Current, S::Locked, S::Locked}},
        {-4, {S::Locked, S::Locked, S::Locked}},
    };
    for (const Case& k : cases)
        for (int id = 1; id <= 3; ++id)
            EXPECT_EQ(WorldView::stateOf(id, k.vuotaiid), k.worlds[id - 1]) << k.vuotaiid << " world " << id;
}

// Null when the list is not open, which the tests also use to see that it has closed.
WorldView* worldList(city* c) { return dynamic_cast<WorldView*>(c->getChildByTag(WorldView::kReportCode)); }

TEST(WorldView, CellsShowTheirStateInRowsOfFiveAndReportTheWorldId) {
    NEED_ASSETS();
    World w;
    Character ch;
    ch.vuotaiid = 8;
    city* c = w.open(ch);
    ASSERT_NE(c, nullptr);
    // World ids in another order than their places: the state follows the id.
    std::swap(w.model().worlds[0], w.model().worlds[2]);
    c->openPopup(PopupTag::kWorldList);
    WorldView* list = worldList(c);
    ASSERT_NE(list, nullptr);
    const size_t n = w.model().worlds.size();
    ASSERT_EQ(list->cells().size(), n);
    // Cells 5 and 6 are read by index further down, so at least seven worlds are needed.
    ASSERT_GE(n, 7u);
    for (size_t i = 0; i < n; ++i) {
        AppObject* cell = list->cells()[i].get();
        int id = w.model().worlds[i]->id;
        EXPECT_EQ(cell->id, id);
        // With progress 8, world 1 is passed, world 2 is current and the rest are locked. Each
        // state has its own star.
        const char* frame = id == 1 ? "star_1.png" : id == 2 ? "star_5.png" : "star_0.png";
        EXPECT_EQ(cell->frameName(), frame) << "world " << id;
        EXPECT_EQ(cell->isButtonEnable(), id <= 2) << "world " << id;
        // The column is the place modulo five: place 6 is column 1, at 133 + 55 = 188.
        EXPECT_FLOAT_EQ(cell->position().x, static_cast<float>((i % 5) * 133 + 55));
    }
    // Cells of one row share a parent. Places 5 and 6 are both in the second row, while 4 closes
    // the first.
    EXPECT_EQ(list->cells()[5]->parent(), list->cells()[6]->parent());
    EXPECT_NE(list->cells()[4]->parent(), list->cells()[5]->parent());

    w.harness().advance(1.0);
    // The cell is searched by its id, because after the swap a place no longer tells which world
    // it shows.
    AppObject* second = nullptr;
    for (const auto& cell : list->cells())
        if (cell->id == 2) second = cell.get();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(w.harness().tap(second->button())) << w.harness().lastError();
    // Choosing a world removes the list with no further wait, unlike the close button, which plays
    // an animation first.
    EXPECT_EQ(worldList(c), nullptr);
    auto* stages = dynamic_cast<WorldViewGo*>(c->getChildByTag(WorldViewGo::kReportCode));
    ASSERT_NE(stages, nullptr);
    // World 2 begins at stage 6.
    EXPECT_EQ(stages->stageButtons().front()->id, 6);
    // The city stays off, since one popup has only given way to another.
    EXPECT_FALSE(c->isEnable());
}

TEST_F(WorldViewOnANewCity, ClosingReportsAfterTheAnimationAndTurnsTheCityOn) {
    c->openPopup(PopupTag::kWorldList);
    WorldView* list = worldList(c);
    ASSERT_NE(list, nullptr);
    w.harness().advance(1.0);
    eng::Node* closeMenu = list->panel()->getChildByTag(WorldView::kCloseMenuTag);
    ASSERT_TRUE(w.harness().tap(closeMenu->children().at(0).get())) << w.harness().lastError();
    // Right after the tap the list is still there and the city still off; both change once the
    // animation has run.
    EXPECT_NE(worldList(c), nullptr) << "still closing";
    EXPECT_FALSE(c->isEnable());
    w.harness().advance(0.6);
    EXPECT_EQ(worldList(c), nullptr);
    EXPECT_TRUE(c->isEnable());
}

TEST_F(WorldViewOnANewCity, AnEmptyWorldFileGivesAnEmptyList) {
    // The worlds are cleared before the list opens, as the cells are made from them at that point.
    w.model().worlds.clear();
    c->openPopup(PopupTag::kWorldList);
    ASSERT_NE(worldList(c), nullptr);
    EXPECT_TRUE(worldList(c)->cells().empty());
}

}  // namespace
