/*
 * Checks how a battle unit's stats 1 to 7 and hit points are raised before a fight, and how a
 * unit's speed becomes a waiting time. A test fills the shared player with houses, cups, manuals,
 * skills and bond partners, then passes a hero record and its unit to addHero, or to addHero2 for
 * an enemy. The gains go on top of what the unit already holds, so its starting stats must be in
 * place before the call. Many expected values depend on integer truncation.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>

#include "base/Log.h"
#include "battle/BattleFixture.h"
#include "battle/ControlHeroAddUpc.h"

namespace {

class ControlHeroAddUpcTest : public BattleFixture {
protected:
    ControlHeroAddUpcTest() { bonus.setPlayer(&player); }

    void addHouse(int id, int lv) {
        auto h = std::make_shared<HouseObjectOpen>();
        h->id = id;
        h->lv = lv;
        player.houses.insert(id, h);
    }
    // A placeNo of 0 means owned but not placed, and such a hero does not count as a bond partner.
    void own(int idrd, int catalogId, int placeNo) {
        auto h = hero(idrd, catalogId, placeNo);
        player.heroes.push_back(h);
    }
    std::array<int, 7> stats(const MonterObject& u) const {
        return {u.upc[1], u.upc[2], u.upc[3], u.upc[4], u.upc[5], u.upc[6], u.upc[7]};
    }

    ControlHeroAddUpc bonus;
};

TEST_F(ControlHeroAddUpcTest, APreparedCharactersHeroGetsEveryBonus) {
    addHouse(2, 3);
    addHouse(5, 4);
    player.character->thecup = 250;  // tier 2
    // With the type 1 growth rows, the first attack gets 3 × 1 + 4 × 2 + 7 × 1 = 18 and hit points
    // get 25 × 1 + 37 × 2 + 62 × 1 = 161.
    player.character->bk1 = 1;
    player.character->bk2 = 2;
    player.character->bk4 = 1;
    SkillObject& passive = addSkill(100, 0, 100);
    passive.upc3 = 10;
    addSkill(101, 1, 500);     // an attack skill gives nothing here
    addSkill(102, 0, 0, 50);   // a passive at level 0 gives nothing
    HeroObjectOpen& entry = *player.heroCatalog.find(1);
    // The bond is a truncated 5 % of the running total, not of the base stat: 100 + 6 + 6 + 18 +
    // 121 = 251, and 251 × 5 / 100 = 12.
    entry.hero1 = 7;   // placed
    entry.hero3 = 8;   // owned, not placed
    entry.hero6 = 9;   // placed, but 19 × 5 / 100 = 0
    entry.hero7 = 10;  // an unplaced copy first, then a placed one
    own(70, 7, 5);
    own(80, 8, 0);
    own(90, 9, 6);
    // The search must not stop at this unplaced copy, or the placed one after it would be missed
    // and accuracy would stay 20.
    own(100, 10, 0);
    own(101, 10, 7);

    auto h = hero(1, 1, 3, Stats{100, 50, 1000, 40, 30, 0});
    h->upc6 = 19;
    h->upc7 = 20;
    h->skstatic1 = 100;
    // Level and equipped level add up to 3. The growth per level is 7 % of the skill's value,
    // truncated first: 100 + 7 × 3 = 121, while the 10 on hit points grows by 0.
    h->skup1 = 2;
    h->skup1_equip = 1;
    h->skstatic2 = 101;
    h->skup2 = 5;
    h->skdynamic1 = 102;
    // The three equipped levels alone do not wake the passive while its own level is 0.
    h->skupd1_equip = 3;
    player.heroes.insert(player.heroes.begin(), h);
    MonterObject* u = field.addHeroEp(*h, true);
    ASSERT_NE(u, nullptr);
    bonus.addHero(*h, *u);
    // Houses +6/+6/+40, tier +6/+6, manuals +18/0/+161/+12/+12, passive +121 and +10 on hit
    // points, bond +12 on the first attack and +1 on accuracy.
    EXPECT_EQ(stats(*u), (std::array<int, 7>{263, 62, 1211, 52, 42, 19, 21}));
    EXPECT_EQ(u->hp, 1211);
    EXPECT_EQ(u->upc[8], 0);  // only stats 1 to 7 change
    EXPECT_EQ(h->upc1, 100);  // the hero record is never changed
}

TEST_F(ControlHeroAddUpcTest, MedalTierRaisesBothAttacks) {
    addHouse(2, 0);
    addHouse(5, 0);
    struct Case {
        int cups, tier, gain;
    };
    // The tier is cups / 250 + 1, held between 1 and 16: 249 gives 1 and 3750 gives 16. The gain
    // is not linear, as tier 16 gives 84 and not 48.
    const Case cases[] = {{0, 1, 3}, {249, 1, 3}, {250, 2, 6}, {3750, 16, 84}, {10000, 16, 84}, {-500, 1, 3}};
    for (const Case& c : cases) {
        player.character->thecup = c.cups;
        auto h = hero(1, 1, 1);
        MonterObject u;
        bonus.addHero(*h, u);
        EXPECT_EQ(u.upc[1], c.gain) << c.cups;
        EXPECT_EQ(u.upc[2], c.gain) << c.cups;
    }
}

TEST_F(ControlHeroAddUpcTest, ManualsFollowTheTypeGrowthRowsWithTruncatedFactors) {
    addHouse(2, 0);
    addHouse(5, 0);
    using Row = std::array<int, 5>;
    // A row is the gain for one manual level. The first three columns scale by 1, 1.5, 2 and 2.5
    // over the four manuals and are cut to whole numbers before the level multiplies them: 4.5
    // becomes 4, so level 2 gives 8 and not 9. The last two columns do not scale.
    const Row rows[5][4] = {
        {{3, 0, 25, 3, 3}, {4, 0, 37, 3, 3}, {6, 0, 50, 3, 3}, {7, 0, 62, 3, 3}},
        {{4, 3, 10, 1, 1}, {6, 4, 15, 1, 1}, {8, 6, 20, 1, 1}, {10, 7, 25, 1, 1}},
        {{0, 4, 15, 1, 3}, {0, 6, 22, 1, 3}, {0, 8, 30, 1, 3}, {0, 10, 37, 1, 3}},
        {{2, 2, 20, 3, 1}, {3, 3, 30, 3, 1}, {4, 4, 40, 3, 1}, {5, 5, 50, 3, 1}},
        {{1, 4, 15, 2, 2}, {1, 6, 22, 2, 2}, {2, 8, 30, 2, 2}, {2, 10, 37, 2, 2}},
    };
    for (int type = 1; type <= 5; ++type) {
        for (int manual = 0; manual < 4; ++manual) {
            CharObject& ch = *player.character;
            ch.bk1 = manual == 0 ? 2 : 0;
            ch.bk2 = manual == 1 ? 2 : 0;
            ch.bk3 = manual == 2 ? 2 : 0;
            ch.bk4 = manual == 3 ? 2 : 0;
            auto h = hero(1, type, 1);
            MonterObject u;
            bonus.addHero(*h, u);
            const Row& c = rows[type - 1][manual];
            // Tier 1 adds 3 to both attacks.
            const Row got = {u.upc[1] - 3, u.upc[2] - 3, u.upc[3], u.upc[4], u.upc[5]};
            EXPECT_EQ(got, (Row{2 * c[0], 2 * c[1], 2 * c[2], 2 * c[3], 2 * c[4]}))
                << "type " << type << " manual " << manual + 1;
        }
    }
}

TEST_F(ControlHeroAddUpcTest, MissingHousesAndCatalogEntryCountAsNothing) {
    eng::LogCapture log;
    player.character->bk1 = 5;
    own(70, 7, 5);
    auto h = hero(1, 99, 1);  // no catalog entry: type 0, no bonds
    MonterObject u;
    u.upc[3] = 500;
    bonus.addHero(*h, u);
    EXPECT_EQ(stats(u), (std::array<int, 7>{3, 3, 500, 0, 0, 0, 0}));
    EXPECT_EQ(u.hp, 500);
    EXPECT_TRUE(log.contains("house 2 missing"));
    EXPECT_TRUE(log.contains("house 5 missing"));
    EXPECT_TRUE(log.contains("catalog id 99 missing"));
}

TEST_F(ControlHeroAddUpcTest, EnemiesGetOnlyTheirPassivesThenFullHitPoints) {
    // Houses, cups and manuals are set high so that any of them leaking into an enemy would change
    // the result.
    addHouse(2, 9);
    addHouse(5, 9);
    player.character->thecup = 5000;
    player.character->bk1 = 3;
    SkillObject& s = addSkill(100, 0, 10, 0);
    s.upc3 = 200;
    auto h = hero(1, 1, 1, Stats{100, 50, 1000, 0, 0, 0});
    h->skdynamic4 = 100;
    h->skupd4 = 4;
    MonterObject* u = field.addHeroEp(*h, false);
    ASSERT_NE(u, nullptr);
    u->hp = 7;
    bonus.addHero2(*h, *u);
    // 10 + 0 × n on the first attack, 200 + 14 × 4 on hit points.
    EXPECT_EQ(stats(*u), (std::array<int, 7>{110, 50, 1256, 0, 0, 0, 0}));
    EXPECT_EQ(u->hp, 1256);
}

TEST_F(ControlHeroAddUpcTest, HugeLevelsAndStatsSaturateInsteadOfWrapping) {
    addHouse(2, INT_MAX);
    addHouse(5, INT_MAX);
    player.character->bk1 = INT_MAX;
    player.character->bk4 = INT_MAX;
    SkillObject& s = addSkill(100, 0, 90'000'000, 0);
    s.upc3 = 90'000'000;
    own(2, 2, 3);  // a placed bond partner of hero type 1
    player.heroCatalog.find(1)->hero1 = 2;
    auto h = hero(1, 1, 1, Stats{INT_MAX - 5, 0, INT_MAX - 5, 0, 0, 0});
    h->skstatic1 = 100;
    // The two levels already exceed an int when added together, before the growth is multiplied by
    // them.
    h->skup1 = INT_MAX;
    h->skup1_equip = INT_MAX;
    MonterObject u;
    u.upc[1] = h->upc1;
    u.upc[3] = h->upc3;
    u.upc[4] = 7;
    bonus.addHero(*h, u);
    EXPECT_EQ(u.upc[1], INT_MAX);
    EXPECT_EQ(u.upc[3], INT_MAX);
    EXPECT_EQ(u.hp, INT_MAX);
    EXPECT_EQ(u.upc[4], INT_MAX) << "manual levels times the growth row";
}

TEST(MonterObjectWait, AnySpeedGivesAWaitOfAtLeastThirtyWithoutOverflow) {
    // With a draw of 0.5 the wait is 145 − speed, held to at least 30: speed 130 would otherwise
    // give 15. INT_MIN pushes the difference past an int, so it stops at INT_MAX.
    const struct {
        int speed;
        int wait;  // with a draw of 0.5
    } cases[] = {{0, 145}, {100, 45}, {130, 30}, {INT_MAX, 30}, {INT_MIN, INT_MAX}};
    for (const auto& c : cases) {
        eng::Random random;
        random.queueUniform(0.5);
        EXPECT_EQ(MonterObject::waitCounterFor(c.speed, random), c.wait) << c.speed;
    }
}

}  // namespace
