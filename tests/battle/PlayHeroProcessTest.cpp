/*
 * Works through the turn order by hand: each call refills the head unit's wait counter from its
 * speed, picks the unit with the smallest counter and lowers the others by that amount. Units are
 * placed and their counters set first, then startTurns builds the list, and one draw is queued for
 * each refill the next call will make. Skip effects, the turn bar and the marker are checked on
 * the same flow.
 */
#include <gtest/gtest.h>

#include "battle/BattleFixture.h"

namespace {

class PlayHeroProcessTest : public BattleFixture {};

TEST_F(PlayHeroProcessTest, SmallestCounterActsAndOthersDropByItsCounter) {
    // Speed 110 refills to 40 − ⌊10 r⌋ (at least 30).
    MonterObject* a = place(true, 1, 1, 1, Stats{100, 0, 1000, 0, 0, 110});
    MonterObject* b = place(true, 2, 1, 2, Stats{100, 0, 1000, 0, 0, 110});
    MonterObject* c = place(false, 3, 1, 3, Stats{100, 0, 1000, 0, 0, 110});
    a->wait = 0;
    b->wait = 55;
    c->wait = 70;
    startTurns();
    // The first call refills the head before anyone acts: a gets 40.
    queue({0.0});
    // With a refilled to 40 the counters are 40, 55 and 70, so a is still the smallest and 40
    // comes off all three.
    EXPECT_EQ(turns.setMonterObject(), a);
    EXPECT_EQ(a->wait, 0);
    EXPECT_EQ(b->wait, 15);
    EXPECT_EQ(c->wait, 30);
    queue({0.0});
    // Now a is back at 40 against 15 and 30, so b acts and 15 comes off the others: 40 − 15 = 25
    // and 30 − 15 = 15.
    EXPECT_EQ(turns.setMonterObject(), b);
    EXPECT_EQ(a->wait, 25);
    EXPECT_EQ(c->wait, 15);
    EXPECT_EQ(turns.acting(), b);
    EXPECT_EQ(view.actor(), (RecordingBattleFieldView::UnitKey{true, 2}));
    EXPECT_EQ(view.markerAt(), b->position);
}

TEST_F(PlayHeroProcessTest, EqualCountersKeepListOrderSoTheOwnUnitGoesFirst) {
    // The enemy is placed before the own unit it ties with, so the own unit's precedence cannot
    // come from the order of placing.
    MonterObject* enemy = place(false, 1, 1, 1, Stats{100, 0, 1000, 0, 0, 100});
    MonterObject* own = place(true, 2, 1, 1, Stats{100, 0, 1000, 0, 0, 100});
    MonterObject* head = place(true, 3, 1, 2, Stats{100, 0, 1000, 0, 0, 100});
    enemy->wait = 20;
    own->wait = 20;
    head->wait = 5;
    startTurns();
    ASSERT_EQ(turns.turnList().front().get(), head);
    queue({0.0});  // head refilled to 50
    EXPECT_EQ(turns.setMonterObject(), own);
    EXPECT_EQ(enemy->wait, 0);
    EXPECT_EQ(head->wait, 30);
}

TEST_F(PlayHeroProcessTest, EachSkipEffectCostsOneTurnWithoutLoweringOthers) {
    // a refills to 50, b to 60 with r = 0.
    MonterObject* a = place(true, 1, 1, 1, Stats{100, 0, 1000, 0, 0, 100});
    MonterObject* b = place(false, 2, 1, 1, Stats{100, 0, 1000, 0, 0, 90});
    a->wait = 20;
    b->wait = 10;
    // Two effects of kind 29 with another kind between them show that a skip uses up only the
    // first of them and leaves the rest in order.
    give(b, 29, 3);
    give(b, 15, 3);
    give(b, 29, 1);
    startTurns();
    queue({0.0});  // b (head) refilled to 60 before anyone acted
    // 60 against a's 20: a acts and b drops to 40. Neither skip effect is touched, as b's turn has
    // not come.
    EXPECT_EQ(turns.setMonterObject(), a);
    EXPECT_EQ(b->wait, 40);
    EXPECT_EQ(b->countEffects(29), 2);

    queue({0.0, 0.0});  // a refilled to 50; b at the head skips, refilled to 60
    EXPECT_EQ(turns.setMonterObject(), a);
    EXPECT_EQ(b->countEffects(29), 1);
    EXPECT_EQ(b->wait, 10);  // 60 − a's 50: the skipped turn lowered nobody
    EXPECT_EQ(b->effects.front().kind, 15);

    // Again two refills: a to 50, then b, which skips with its last effect of kind 29 and goes
    // from 10 back to 60.
    queue({0.0, 0.0});
    EXPECT_EQ(turns.setMonterObject(), a);
    EXPECT_EQ(b->countEffects(29), 0);
    ASSERT_EQ(b->effects.size(), 1u);
    EXPECT_EQ(view.icons({false, 2}).size(), 1u);
    EXPECT_EQ(view.icons({false, 2})[0].x, 40);

    // Only a is refilled this time. With its skips used up, b acts on its remaining 10.
    queue({0.0});
    EXPECT_EQ(turns.setMonterObject(), b);
}

TEST_F(PlayHeroProcessTest, TurnBarShowsFiveIconsAndTheSixthRisesWhenOneDies) {
    std::vector<MonterObject*> units;
    for (int i = 0; i < 6; ++i) {
        units.push_back(place(i < 3, 10 + i, 1, i % 3 + 1, Stats{100, 0, 1000, 0, 0, 100}));
        units.back()->wait = 10 * (i + 1);
    }
    startTurns();
    queue({0.0});  // the head (wait 10) is refilled to 50
    MonterObject* actor = turns.setMonterObject();
    // The refilled head stands at 50, so the unit waiting 20 is next and 20 comes off the rest.
    // Two units then tie at 30, and the own one keeps its place ahead of the enemy.
    ASSERT_EQ(actor, units[1]);
    // Order now: 11 (0), 12 (10), 13 (20), 10 (30), 14 (30), 15 (40).
    using Key = RecordingBattleFieldView::UnitKey;
    const std::vector<Key> bar = {{true, 11}, {true, 12}, {false, 13}, {true, 10}, {false, 14}};
    EXPECT_EQ(view.turnBar(), bar);
    EXPECT_FALSE(units[5]->hasTurnIcon);
    EXPECT_TRUE(units[0]->hasTurnIcon);

    // Drops the icons shown so far, leaving only what the removal below causes.
    view.clearEvents();
    field.removeHeroEp(units[2], true);
    const std::vector<Key> after = {{true, 11}, {false, 13}, {true, 10}, {false, 14}, {false, 15}};
    EXPECT_EQ(view.turnBar(), after);
    auto shown = view.eventsNamed("turnIconShown");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().unit, (Key{false, 15}));
    EXPECT_EQ(shown.back().value, 4);
    EXPECT_EQ(shown.back().name, "created");
    // The dead unit held slot 1, so the first change is its follower moving up into that slot; the
    // icon in slot 0 stays as it is. Only the unit entering at slot 4 needs a new icon.
    EXPECT_EQ(shown.front().unit, (Key{false, 13}));
    EXPECT_EQ(shown.front().value, 1);
    EXPECT_EQ(shown.front().name, "moved");
}

TEST_F(PlayHeroProcessTest, TheLastDeathRemovesTheMarkerAndNoActorIsAnswered) {
    MonterObject* a = place(true, 1, 1, 1);
    MonterObject* b = place(false, 2, 1, 1);
    startTurns();
    EXPECT_TRUE(view.markerShown());
    ASSERT_NE(turns.setMonterObject(), nullptr);
    field.removeHeroEp(a, true);
    EXPECT_TRUE(view.markerShown());
    // The unit that last acted is gone, so the marker passes to the one still standing.
    EXPECT_EQ(view.markerAt(), b->position);
    field.removeHeroEp(b, false);
    EXPECT_FALSE(view.markerShown());
    EXPECT_TRUE(view.turnBar().empty());
    // With nobody left the call has to answer null instead of searching an empty list for a head.
    EXPECT_EQ(turns.setMonterObject(), nullptr);
    EXPECT_EQ(turns.acting(), nullptr);
}

}  // namespace
