/*
 * Drives the battle field through placing, killing and removing units and compares the outcome
 * with worked numbers. Map layers give each side nine tiles; a hero put on one becomes a unit with
 * copied stats and a wait counter, and removing it clears field, turn order and drawing and, for
 * an enemy, pays the player. Random draws must be queued before the call that uses them, and the
 * recording view keeps named events that are read afterwards.
 */
#include <gtest/gtest.h>

#include "base/Log.h"
#include "battle/BattleFixture.h"
#include "shell/codes/BattleMode.h"

namespace {

class MapClassTest : public BattleFixture {};

TEST_F(MapClassTest, PlaceTilesFollowTheLayersOnAFortyPixelPitch) {
    struct Case {
        int place;
        float ownX, enemyX, y;
    };
    // Places run three to a row. Place 5 is column 2 of row 2: an own unit stands at 2 × 40 = 80,
    // an enemy one pitch further left at 40, and y drops from 120 in the first row to 80.
    const Case cases[] = {{1, 40, 0, 120}, {3, 120, 80, 120}, {5, 80, 40, 80}, {6, 120, 80, 80}, {7, 40, 0, 40},
                          {9, 120, 80, 40}};
    ASSERT_EQ(field.places(true).size(), 9u);
    ASSERT_EQ(field.places(false).size(), 9u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        const MapObject* own = field.getMapObjectByStatus(c.place, true);
        const MapObject* enemy = field.getMapObjectByStatus(c.place, false);
        ASSERT_NE(own, nullptr);
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(own->position, eng::Vec2(c.ownX, c.y));
        EXPECT_EQ(enemy->position, eng::Vec2(c.enemyX, c.y));
        EXPECT_EQ(own->z, static_cast<int>(1500 - c.y));  // lower tiles draw in front
    }
    EXPECT_EQ(field.getMapObjectByStatus(10, true), nullptr);
    // Nine tiles for each of the two sides; the failed lookup of place 10 adds none.
    EXPECT_EQ(view.eventsNamed("placeAdded").size(), 18u);
}

TEST_F(MapClassTest, AMissingPlaceLayerLeavesThatSideWithoutPlacesAndUnits) {
    eng::LogCapture log;
    MapClass bare(random);
    bare.setPlayer(&player);
    bare.iniMap("", eng::TmxMap::parse(battleMapXml(false), "map/bgplay.tmx"));
    bare.addPlace1();
    bare.addPlace2();
    EXPECT_EQ(bare.places(true).size(), 9u);
    EXPECT_TRUE(bare.places(false).empty());
    EXPECT_TRUE(log.contains("Place2"));
    auto h = hero(5, 1, 4);
    // Place 5 is a valid tile number, so the null answer comes from this side having no tiles at
    // all.
    EXPECT_EQ(bare.addHeroEp(*h, false), nullptr);
    EXPECT_TRUE(bare.units(false).empty());
}

TEST_F(MapClassTest, APlacedUnitCopiesTheHeroAndStandsOnItsTile) {
    player.battleMode = BattleMode::kBoss;
    auto h = hero(77, 3, 6, Stats{120, 80, 1500, 30, 40, 20});
    h->upc6 = 6;
    h->upc7 = 7;
    h->upc9 = 9;
    h->upc10 = 10;
    h->upc11 = 11;
    h->upc12 = 12;
    h->upc13 = 13;
    h->upc14 = 14;
    MonterObject* own = field.addHeroEp(*h, true);
    MonterObject* enemy = field.addHeroEp(*h, false);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(enemy, nullptr);
    // Index 0 is filler so that a stat's number is its index. The six Stats values land in 1 to 5
    // and in 8, where the last one, speed, goes.
    const int expected[15] = {0, 120, 80, 1500, 30, 40, 6, 7, 20, 9, 10, 11, 12, 13, 14};
    for (int k = 1; k <= 14; ++k) EXPECT_EQ(own->upc[k], expected[k]) << "stat " << k;
    EXPECT_EQ(own->hp, 1500);
    EXPECT_EQ(own->type, 3);
    EXPECT_EQ(own->templateId, 3);
    EXPECT_EQ(own->heroIdrd, 77);
    EXPECT_EQ(own->level, 10);
    EXPECT_EQ(own->place, 6);
    EXPECT_TRUE(own->own);
    EXPECT_FALSE(enemy->own);
    EXPECT_EQ(own->position, eng::Vec2(120, 80));
    EXPECT_EQ(enemy->position, eng::Vec2(80, 80));
    EXPECT_EQ(own->readyTimes, (std::array<int, 6>{}));
    ASSERT_EQ(field.units(true).size(), 1u);
    ASSERT_EQ(field.units(false).size(), 1u);
    // In a boss battle the enemy's skeleton comes from the boss list.
    auto placed = view.eventsNamed("unitPlaced");
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].value, 0);
    EXPECT_EQ(placed[1].value, 1);
    EXPECT_EQ(view.gauge({true, 77}).max, 1500);
    EXPECT_EQ(view.gauge({true, 77}).value, 1500);
}

TEST_F(MapClassTest, WaitCounterIsRefilledFromSpeedAndNeverBelowThirty) {
    struct Case {
        int speed;
        double r;
        int wait;
    };
    // The rows fit 150 minus speed minus ten times the draw, with the fraction dropped last and 30
    // as the floor. Speed 100 with 0.55 gives 150 − 100 − 5.5 = 44.5, so 44; speed 130 gives 20,
    // raised to 30. A negative speed lengthens the wait.
    const Case cases[] = {{130, 0.0, 30}, {130, 1.0, 30}, {0, 0.0, 150}, {0, 1.0, 140}, {100, 0.55, 44},
                          {119, 0.0, 31}, {250, 0.5, 30}, {-20, 0.0, 170}};
    int idrd = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        // The counter is filled while the unit is being placed, so its draw has to be waiting
        // before addHeroEp runs.
        queue({c.r});
        auto h = hero(idrd++, 1, 1, Stats{100, 0, 1000, 0, 0, c.speed});
        MonterObject* u = field.addHeroEp(*h, true);
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->wait, c.wait);
    }
}

TEST_F(MapClassTest, HeroesWithoutTileOrCatalogEntryAreNotPlaced) {
    eng::LogCapture log;
    // Two separate reasons to refuse: place 0 is no tile, and 99 is no catalog entry although
    // place 3 exists.
    auto noPlace = hero(1, 1, 0);
    auto unknown = hero(2, 99, 3);
    EXPECT_EQ(field.addHeroEp(*noPlace, true), nullptr);
    EXPECT_EQ(field.addHeroEp(*unknown, true), nullptr);
    EXPECT_TRUE(field.units(true).empty());
    EXPECT_TRUE(view.eventsNamed("unitPlaced").empty());
    EXPECT_TRUE(log.contains("catalog id 99 missing"));
}

TEST_F(MapClassTest, AnEnemyDeathBooksTheKillAndAnOwnDeathBooksNothing) {
    struct Case {
        double rExp, rGold;
        int exp, gold;
    };
    // Level 10: 100 + 100 + ⌊10 r⌋ experience, 100 + ⌊50 r⌋ gold.
    const Case cases[] = {{0.0, 0.0, 200, 100}, {1.0, 1.0, 210, 150}, {0.55, 0.5, 205, 125}};
    int idrd = 10;
    for (const Case& c : cases) {
        // Starting from tallies other than zero shows that a kill adds to them instead of
        // overwriting them.
        player.expTally = 1000;
        player.goldTally = 50;
        player.killCount = 2;
        MonterObject* e = place(false, idrd++, 1, 2);
        // Experience takes the first draw and gold the second. With 0.55 and 0.5 that is 200 + 5 =
        // 205 and 100 + 25 = 125.
        queue({c.rExp, c.rGold});
        field.removeHeroEp(e, false);
        EXPECT_EQ(player.expTally, 1000 + c.exp);
        EXPECT_EQ(player.goldTally, 50 + c.gold);
        EXPECT_EQ(player.killCount, 3);
    }
    MonterObject* o = place(true, 99, 1, 2);
    field.removeHeroEp(o, true);
    EXPECT_EQ(player.killCount, 3);
    // The tallies still hold the last row's result, 1000 + 205, which the own unit's death must
    // leave alone.
    EXPECT_EQ(player.expTally, 1000 + 205);
    EXPECT_TRUE(field.units(true).empty());
    EXPECT_TRUE(field.units(false).empty());
}

TEST_F(MapClassTest, ARemovedUnitLeavesFieldTurnOrderAndDrawingOnce) {
    MonterObject* a = place(true, 1, 1, 1);
    MonterObject* b = place(false, 2, 1, 1);
    startTurns();
    ASSERT_EQ(turns.turnList().size(), 2u);
    field.removeHeroEp(b, false);
    EXPECT_EQ(turns.turnList().size(), 1u);
    EXPECT_EQ(turns.turnList().front().get(), a);
    EXPECT_FALSE(view.onField({false, 2}));
    EXPECT_TRUE(view.onField({true, 1}));
    EXPECT_EQ(player.killCount, 1);
    // A second removal of the same unit would pay the kill twice; it is refused.
    auto keep = std::make_shared<MonterObject>(*a);
    keep->own = false;
    field.removeHeroEp(keep.get(), false);
    EXPECT_EQ(player.killCount, 1);
}

TEST_F(MapClassTest, DamageNumbersStartAboveThePointAndSkipAmountsBelowOne) {
    // One draw for three calls: it has to last until the amount of 1, the only one that shows a
    // number.
    queue({0.5});
    field.addHpView(0, eng::Vec2(40, 80));
    field.addHpView(-3, eng::Vec2(40, 80));
    field.addHpView(1, eng::Vec2(40, 80));
    auto shown = view.eventsNamed("damageNumber");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].value, 1);
    EXPECT_EQ(shown[0].point, eng::Vec2(40, 80 + 60 + 15));
    EXPECT_EQ(random.queued(), 0u);  // the skipped amounts drew nothing
}

}  // namespace
