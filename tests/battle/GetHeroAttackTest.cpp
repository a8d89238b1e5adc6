// Enemy teams: sizes by stage, the stat rule with growth and level scale,
// skills and their levels, the boss, the duel and the arena teams.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "battle/GetHeroAttack.h"
#include "battle/playload.h"
#include "shell/model/PlayerClass.h"

namespace {

// Tests queue draws to fix an outcome. Once the queue is empty, draws come from the generator with
// its fixed seed, and the tests then check only what holds for any draw.
class EnemyTeams : public ::testing::Test {
protected:
    EnemyTeams() {
        player.character = std::make_shared<CharObject>();
        for (int id = 1; id <= 3; ++id) {
            auto h = std::make_shared<HeroObjectOpen>();
            h->id = id;
            h->type = id;
            h->star = 3;
            player.heroCatalog.insert(id, h);
        }
        // Skills 1..10 belong to type 1, 11..20 to type 2, 21..30 to type 3.
        for (int id = 1; id <= 30; ++id) {
            auto s = std::make_shared<SkillObject>();
            s->id = id;
            s->type = 1;
            player.skillCatalog.insert(id, s);
        }
    }

    void zeros(int n) {
        for (int i = 0; i < n; ++i) random.queueUniform(0.0);
    }

    PlayerClass player;
    // Must stand before maker, which takes it in its initializer: members are built in the order
    // of declaration.
    eng::Random random{99};
    GetHeroAttack maker{random};
};

TEST_F(EnemyTeams, TheCampaignTeamSizeTakesANewDrawForEveryTest) {
    // The draws queued for one size; a test that fails moves on to the next
    // test with the next draw, so a later draw below an earlier threshold
    // still gives the later size. Draws left over are not taken.
    struct Case {
        int stage;
        std::vector<double> draws;
        int size;
        size_t taken;
    };
    // At stage 10 the first draw, 0.5, fails its test and the next test looks at 0.7, which gives
    // 4. At stage 7 the first draw, 0.3, settles the size at 2, so 0.9 stays in the queue. Stages
    // 1, 2, 32 and 90 have a fixed size and take no draw.
    const Case cases[] = {
        {1, {}, 2, 0},
        {2, {}, 2, 0},
        {3, {0.4}, 1, 1},
        {6, {0.6}, 2, 1},
        {7, {0.3, 0.9}, 2, 1},
        {9, {0.5, 0.1}, 3, 2},
        {10, {0.5, 0.7}, 4, 2},      // 0.5 alone would give 3
        {11, {0.7, 0.2}, 3, 2},      // 0.7 alone would give 4
        {12, {0.2}, 2, 1},
        {13, {0.9, 0.1}, 3, 2},      // 0.9 alone would give 5
        {14, {0.3, 0.6, 0.7}, 4, 3},      // 0.3 alone would give 3
        {16, {0.8, 0.8, 0.8}, 5, 3},
        {17, {0.1}, 2, 1},
        {19, {0.7, 0.7, 0.7}, 5, 3},
        {21, {0.5, 0.3}, 3, 2},      // 0.5 alone would give 4
        {22, {0.1}, 3, 1},
        {24, {0.9, 0.3}, 4, 2},      // 0.9 alone would give 5
        {26, {0.3, 0.5}, 5, 2},      // 0.3 alone would give 4
        {27, {0.05}, 3, 1},
        {29, {0.5, 0.15}, 4, 2},
        {31, {0.5, 0.5}, 5, 2},
        {32, {}, 5, 0},
        {90, {}, 5, 0},
    };
    for (const Case& c : cases) {
        for (double r : c.draws) random.queueUniform(r);
        random.queueUniform(0.0);  // a marker: must still be there afterwards
        // Counted with the marker in the queue: if teamSize took one draw too many, the marker
        // would be gone and the difference one higher. Without the marker, that extra draw would
        // leave the count unchanged.
        const size_t queued = random.queued();
        EXPECT_EQ(maker.teamSize(c.stage), c.size) << "stage " << c.stage;
        EXPECT_EQ(queued - random.queued(), c.taken) << "stage " << c.stage;
        while (random.queued()) random.uniform();
    }
}

TEST_F(EnemyTeams, PlacesAreDrawnWithoutRepeatsUntilThePoolIsEmpty) {
    maker.addPoss();
    std::set<int> seen;
    for (int i = 0; i < 9; ++i) {
        // This draw is the edge case: scaled to the pool's size, it points one past the last
        // place.
        random.queueUniform(1.0);  // r = 1 folds to the first place left
        seen.insert(maker.getPoss());
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // 0 is not a place; it tells the caller that all nine are used up.
    EXPECT_EQ(maker.getPoss(), 0);
}

TEST_F(EnemyTeams, GrowthAndTheLevelScaleShapeTheFirstThreeStats) {
    // Hero type 1 with every draw 0: base 20/0/500/25/25, growth 3/0/25/3/3 a level.
    struct Case {
        int level;
        int upc1, upc3, upc4;
    };
    // Growth for the full level is added before the scale, and the product is cut to an int. Level
    // 1 gives (20 + 3) × 0.5 = 11 and level 60 gives 200 × 8.6 = 1720, while upc4 at level 60 is
    // just 25 + 3 × 60 = 205.
    const Case cases[] = {
        {1, (20 + 3) / 2, (500 + 25) / 2, 28},           // × 0.5
        {4, (20 + 12) / 2, (500 + 100) / 2, 37},          // half kept
        {25, (20 + 75) * 2, (500 + 625) * 2, 100},        // exactly doubled
        {60, static_cast<int>((20 + 180) * 8.6f), static_cast<int>((500 + 1500) * 8.6f), 205},
    };
    for (const Case& c : cases) {
        player.enemyTeam.clear();
        player.character->atkhero1 = 1;
        player.character->atkherolv1 = c.level;
        zeros(40);
        maker.addHeroId2(&player);
        ASSERT_EQ(player.enemyTeam.size(), 1u);
        const HeroObject& e = *player.enemyTeam[0];
        EXPECT_EQ(e.lv, c.level);
        EXPECT_EQ(e.upc1, c.upc1) << "level " << c.level;
        EXPECT_EQ(e.upc3, c.upc3) << "level " << c.level;
        EXPECT_EQ(e.upc4, c.upc4) << "not scaled, level " << c.level;
        EXPECT_EQ(e.upc6, 10);
        EXPECT_EQ(e.lc, 100);
        while (random.queued()) random.uniform();
    }
}

TEST_F(EnemyTeams, LowLevelsFillTwoSkillSlotsOfTheTypeAtLevelOne) {
    player.character->atkhero1 = 2;
    player.character->atkherolv1 = 1;
    // With the same draw for both slots, the same skill would come up twice if the first pick
    // stayed available.
    for (int i = 0; i < 40; ++i) random.queueUniform(0.99);
    maker.addHeroId2(&player);
    ASSERT_EQ(player.enemyTeam.size(), 1u);
    const HeroObject& e = *player.enemyTeam[0];
    for (int s : {e.skstatic1, e.skstatic2}) {
        EXPECT_GE(s, 11);
        EXPECT_LE(s, 20);
    }
    EXPECT_NE(e.skstatic1, e.skstatic2);
    for (int s : {e.skdynamic1, e.skdynamic2, e.skdynamic3, e.skdynamic4}) EXPECT_EQ(s, 0);
    // Levels are 1 even for the four empty slots, so a level above 0 does not show that a slot is
    // filled.
    for (int l : {e.skup1, e.skup2, e.skupd1, e.skupd2, e.skupd3, e.skupd4}) EXPECT_EQ(l, 1);
}

TEST_F(EnemyTeams, TheBossStandsOnPlaceFiveWithTheSlotLevelAndFiveMillionHitPoints) {
    player.character->id = 3;
    zeros(40);
    maker.addHeroId4(&player);
    ASSERT_EQ(player.enemyTeam.size(), 1u);
    const HeroObject& boss = *player.enemyTeam[0];
    EXPECT_EQ(boss.id, 1);
    EXPECT_EQ(boss.status, 5);
    EXPECT_EQ(boss.lv, 13);
    EXPECT_EQ(boss.upc3, 5000000);
    // The scaled value is cut to an int before the doubling: 59 × 1.1 = 64.9 becomes 64, then 128.
    // Doubling first would give 129.
    EXPECT_EQ(boss.upc1, static_cast<int>((20 + 3 * 13) * 1.1f) * 2);

    // Without catalog hero 1 there is no boss.
    player.enemyTeam.clear();
    PlayerClass empty;
    empty.character = player.character;
    maker.addHeroId4(&empty);
    EXPECT_TRUE(empty.enemyTeam.empty());
}

TEST_F(EnemyTeams, TheDuelSkipsEmptyAndUnknownHeroesOnDistinctPlaces) {
    CharObject& c = *player.character;
    // 0 marks an empty slot and 99 is not in the catalog; both are skipped without leaving a gap
    // in the team. Levels stay tied to the slot number, so the second enemy takes level 6 from
    // atkherolv3.
    c.atkhero1 = 1, c.atkhero2 = 0, c.atkhero3 = 2, c.atkhero4 = 99, c.atkhero5 = 3;
    c.atkherolv1 = 5, c.atkherolv3 = 6, c.atkherolv5 = 7;
    // No draws are queued, so the places come from the seeded generator; the checks need them to
    // be distinct, whatever their values.
    maker.addHeroId2(&player);
    ASSERT_EQ(player.enemyTeam.size(), 3u);
    std::set<int> places;
    for (const auto& e : player.enemyTeam) places.insert(e->status);
    EXPECT_EQ(places.size(), 3u);
    EXPECT_EQ(player.enemyTeam[0]->lv, 5);
    EXPECT_EQ(player.enemyTeam[1]->lv, 6);
    EXPECT_EQ(player.enemyTeam[2]->lv, 7);
}

TEST_F(EnemyTeams, ArenaTeamsCarryTheirSideAndAMissingEntrantGivesNone) {
    BoardObjectOpen watched, rival;
    watched.heroid1_1 = 1, watched.herolv1_1 = 4, watched.heroid1_2 = 2, watched.herolv1_2 = 4;
    rival.heroid1_1 = 3, rival.herolv1_1 = 9;
    // The calls append to one team, the watched side first. The flag becomes isown, and a null
    // entrant adds no hero: 2 + 1 + 0 = 3.
    maker.addHeroId11(&player, &watched, true);
    maker.addHeroId11(&player, &rival, false);
    maker.addHeroId11(&player, nullptr, false);
    ASSERT_EQ(player.enemyTeam.size(), 3u);
    EXPECT_EQ(player.enemyTeam[0]->isown, 1);
    EXPECT_EQ(player.enemyTeam[1]->isown, 1);
    EXPECT_EQ(player.enemyTeam[2]->isown, 0);
    EXPECT_EQ(player.enemyTeam[2]->lv, 9);
}

TEST_F(EnemyTeams, ACampaignWithAnEmptyHeroCatalogBringsNoHero) {
    PlayerClass empty;
    empty.character = player.character;
    empty.battleTarget = 40;
    maker.addHeroId(&empty, 5);
    EXPECT_TRUE(empty.enemyTeam.empty());
}

TEST(RoundOpponent, IsTheEntrantNamedForTheRoundAndNoneOutsideTheRounds) {
    PlayerClass player;
    player.character = std::make_shared<CharObject>();
    auto a = std::make_shared<BoardObjectOpen>();
    a->id = 1;
    // The round number picks the atk field, whose value is an entrant's id: round 3 leads to 2,
    // which is b. No entrant has id 77, so round 23 gives null.
    a->atk3 = 2;
    a->atk23 = 77;
    auto b = std::make_shared<BoardObjectOpen>();
    b->id = 2;
    player.entrants.insert(1, a);
    player.entrants.insert(2, b);
    struct Case {
        int round;
        BoardObjectOpen* expected;
    };
    // Rounds 0, 24 and −5 lie outside 1 to 23; round 1 lies inside, but a names no opponent for
    // it.
    const Case cases[] = {{3, b.get()}, {23, nullptr}, {0, nullptr}, {24, nullptr}, {-5, nullptr}, {1, nullptr}};
    for (const Case& c : cases) {
        player.character->boardid = c.round;
        EXPECT_EQ(playload::getBoard(&player, a.get()), c.expected) << "round " << c.round;
    }
    EXPECT_EQ(playload::getBoard(&player, nullptr), nullptr);
}

TEST(MapNumber, FollowsTheBattleTargetInFives) {
    // Targets above 0 give (target − 1) % 5 + 1, so 10 gives 5 and 23 gives 3; target 0 stays 0.
    const int cases[][2] = {{0, 0}, {1, 1}, {5, 5}, {6, 1}, {10, 5}, {11, 1}, {23, 3}};
    for (const auto& c : cases) EXPECT_EQ(playload::mapNumberFor(c[0]), c[1]) << "target " << c[0];
}

}  // namespace
