// The medal tiers: the tier of a count of cups and its battle bonus, the
// popup's sixteen cells with their thresholds and bonus lines, the current
// tier marked by its frame, and the duel button locked up to level 4 and
// leading to the duel popup from level 5.

#include <gtest/gtest.h>

#include "modes/AttackView.h"
#include "modes/CupView.h"
#include "shell/model/CharObject.h"
#include "support/CityWorld.h"
#include "widgets/WidgetLabel.h"

namespace {

using citytest::Character;
using citytest::World;

// A tier spans 250 cups, so the tier is cups / 250 + 1, held between 1 and 16. 1999 / 250 is 7,
// giving tier 8; 3749 is still tier 15 and 3750 opens tier 16. Negative counts stay at tier 1.
TEST(MedalTiers, TierAndBonusOfACupCount) {
    const std::pair<int, int> tiers[] = {{-300, 1}, {-1, 1},    {0, 1},     {249, 1},    {250, 2},
                                         {1999, 8}, {3749, 15}, {3750, 16}, {100000, 16}};
    for (auto [cups, tier] : tiers) EXPECT_EQ(CharObject::medalTierOf(cups), tier) << cups;
    // Entry 0 is a filler, so the tier number can be used as the index without subtracting one.
    const int bonus[17] = {0, 3, 6, 10, 14, 18, 23, 28, 33, 38, 44, 50, 56, 63, 70, 77, 84};
    for (int t = 1; t <= 16; ++t) {
        EXPECT_EQ(CharObject::medalBonusOf(t), bonus[t]) << t;
        EXPECT_EQ(CupView::threshold(t), 250 * (t - 1));
        // Runs the two rules against each other, so neither can change alone: tier 8 starts at 250
        // * 7 = 1750, and 1750 cups must give tier 8 back.
        EXPECT_EQ(CharObject::medalTierOf(CupView::threshold(t)), t) << "a tier starts at its threshold";
    }
}

std::string labelText(eng::Node* parent, int tag) {
    auto* l = parent ? dynamic_cast<WidgetLabel*>(parent->getChildByTag(tag)) : nullptr;
    return l ? l->string() : "<none>";
}

// The counts are the very start of the first tier, the first count of tier 8, and one well past
// the last threshold of 3750, which must stay on tier 16.
TEST(MedalTiers, ThePopupListsEveryTierAndMarksTheCurrentOne) {
    NEED_ASSETS();
    const std::pair<int, int> cases[] = {{0, 1}, {1750, 8}, {5000, 16}};
    for (auto [cups, current] : cases) {
        SCOPED_TRACE(cups);
        // A new world for each count, so the popup is built from that character and no earlier
        // popup is left in the city.
        World w;
        city* c = w.open(Character{.lv = 9, .cups = cups});
        ASSERT_NE(c, nullptr);
        c->cityCupCallback(nullptr);
        auto* p = dynamic_cast<CupView*>(c->getChildByTag(CupView::kTag));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->zOrder(), 800);
        ASSERT_EQ(p->cells().size(), 16u);
        const std::string attack1 = w.root().getText(CupView::kAttack1Text);
        const std::string attack2 = w.root().getText(CupView::kAttack2Text);
        for (int t = 1; t <= 16; ++t) {
            // Tiers count from 1 and the cells from 0, so tier 1 is cell 0 and tier 16 is cell 15.
            AppObject& cell = *p->cells()[static_cast<size_t>(t - 1)];
            EXPECT_EQ(cell.id, t);
            EXPECT_EQ(cell.frameName(), t == current ? "mvhuychuongct.png" : "mvhuychuongct_dis.png") << t;
            EXPECT_EQ(labelText(&cell, CupView::kThresholdTag), std::to_string(250 * (t - 1)));
            const std::string bonus = std::to_string(CharObject::medalBonusOf(t));
            // The one bonus of the tier is shown twice, once for each of the two attacks.
            EXPECT_EQ(labelText(&cell, CupView::kBonusTag), attack1 + ": +" + bonus);
            EXPECT_EQ(labelText(&cell, CupView::kBonus2Tag), attack2 + ": +" + bonus);
        }
    }
}

TEST(MedalTiers, TheDuelButtonIsLockedUpToLevelFourAndLeadsToTheDuelFromFive) {
    NEED_ASSETS();
    for (int lv : {4, 5}) {
        SCOPED_TRACE(lv);
        World w;
        city* c = w.open(Character{.lv = lv});
        ASSERT_NE(c, nullptr);
        c->cityCupCallback(nullptr);
        auto* p = dynamic_cast<CupView*>(c->getChildByTag(CupView::kTag));
        ASSERT_NE(p, nullptr);
        w.harness().advance(1.0);
        eng::MenuItem* duel = p->duelButton();
        EXPECT_EQ(duel->isEnabled(), lv >= 5);
        EXPECT_EQ(labelText(duel, CupView::kLockLabelTag), lv >= 5 ? "<none>" : "05");
        EXPECT_EQ(duel->getChildByTag(CupView::kLockTag) != nullptr, lv < 5);
        // The tap itself must be turned down while the button is locked. It has to be the last use
        // of the button, because at level 5 the popup that owns it is gone after the tap.
        EXPECT_EQ(w.harness().tap(duel), lv >= 5);
        if (lv < 5) continue;
        EXPECT_EQ(c->getChildByTag(CupView::kTag), nullptr);
        EXPECT_NE(c->getChildByTag(AttackView::kTag), nullptr);
        EXPECT_FALSE(c->isEnable()) << "the duel popup keeps the city off";
    }
}

}  // namespace
