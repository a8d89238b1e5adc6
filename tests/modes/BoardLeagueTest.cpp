// The arena league's rules: drawing a season (the entrants, the player's own
// mirroring the formation, the circular pairing), the damage estimate, the
// per-second pass on a manual clock (due fights, ranking, round advance only
// after the player's fight, season end), a league left alone for days, a
// stored league the rules cannot play, and the season reward by rank.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "base/Random.h"
#include "modes/BoardLeague.h"
#include "shell/rules/ArenaEstimate.h"
#include "shell/model/PlayerClass.h"

namespace {

// A fixed time passed by hand to open, updateSecond and rowState, so no test depends on the real
// clock. It and the offsets written back to timeup fit in an unsigned 32-bit value.
constexpr int64_t kNow = 1800000000;
constexpr int kNames = 40;
constexpr int kHeroes = 15;
// Queued behind a case's own draws. Exactly one value must then be left in the queue: 0 left means
// the code drew too often, more than 1 that it drew too seldom.
constexpr float kSentinel = 0.77f;

using Row = BoardLeague::RowState;

// A hero id and level for one of the five formation slots. An id of 0 means an empty slot,
// whatever the level says; the estimate cases use {0, 30} to check exactly that.
struct Slot {
    int id, lv;
};

class BoardLeagueTest : public ::testing::Test {
protected:
    // Runs after the members are built, so the league is handed a player that is still empty and
    // sees this data only once a test calls it. The entrants get nothing but their ids here; open
    // fills in the rest.
    BoardLeagueTest() {
        player.character = std::make_shared<CharObject>();
        player.character->id = 1;
        player.character->lv = 20;
        player.character->name = "Me";
        for (int i = 0; i < kNames; ++i) player.rivalNames.push_back("Rival" + std::to_string(i));
        for (int id = 1; id <= kHeroes; ++id) {
            auto h = std::make_shared<HeroObjectOpen>();
            h->id = id;
            h->star = 1 + id % 5;
            player.heroCatalog.insert(id, h);
        }
        for (int id = 1; id <= BoardLeague::kEntrants; ++id) {
            auto e = std::make_shared<BoardObjectOpen>();
            e->id = id;
            player.entrants.insert(id, e);
        }
    }

    // A place of 0 keeps the hero off the formation. The order of the calls matters too, because
    // the league fills its slots in the order of player.heroes and not by place.
    void own(int id, int lv, int place) {
        auto h = std::make_shared<HeroObject>();
        h->id = id;
        h->lv = lv;
        h->status = place;
        player.heroes.push_back(h);
    }

    // Queued values are handed out first in, first out, so a list must follow the exact order in
    // which the code under test draws.
    void queue(const std::vector<double>& draws) {
        for (double r : draws) random.queueUniform(r);
    }

    // The league with every computer entrant given these heroes (the player's keeps its own).
    void setHeroes(const std::vector<Slot>& slots) {
        for (const auto& e : player.entrants) {
            // An idname1 of 0 marks the player's own entrant; the computer entrants carry a name
            // number from 1 up.
            if (e->idname1 == 0) continue;
            for (int s = 1; s <= 5; ++s) {
                // Slots past the end of the list are cleared to 0, so no hero from the season's
                // random draw stays behind and distorts a score.
                const Slot v = s <= static_cast<int>(slots.size()) ? slots[s - 1] : Slot{0, 0};
                *e->heroId(s) = v.id;
                *e->heroLv(s) = v.lv;
            }
        }
    }

    // Each decision at r = 0 scores the attacker's fixed part: L·150·(L/5+1) per filled slot.
    static int fixedPart(const BoardObjectOpen& e) {
        int sum = 0;
        // The division is on integers: level 14 gives 14·150·(2+1) = 6300. With levels 10, 12 and
        // 14 the sum is 4500 + 5400 + 6300 = 16200.
        for (int s = 1; s <= 5; ++s)
            if (*e.heroId(s) > 0) sum += *e.heroLv(s) * 150 * (*e.heroLv(s) / 5 + 1);
        return sum;
    }

    // The second of the last computer fight in the round. The player's entrant is left out because
    // its fight is settled by clearing isatk, not by time. A pass must run at this value plus 1 to
    // find the last fight due.
    int64_t latestFight() const {
        int64_t t = 0;
        for (const auto& e : player.entrants)
            if (e->idname1 != 0) t = std::max<int64_t>(t, e->timeup);
        return t;
    }

    // Follows the league's ranked ids rather than the order of player.entrants, so the result
    // shows whether the ranking is sorted.
    std::vector<int64_t> totals() const {
        std::vector<int64_t> out;
        for (int id : league.rows()) out.push_back(BoardLeague::totalScore(*player.entrants.find(id)));
        return out;
    }

    PlayerClass player;
    eng::Random random{11};
    // Must stay below player and random: members are built in declaration order, and this one is
    // constructed from both.
    BoardLeague league{player, random};
};

TEST_F(BoardLeagueTest, ANewSeasonDrawsTwentyFourEntrantsWithThePlayersOwnOnACircularPairing) {
    // The calls are deliberately out of place order (5, 2, 1, 3, 4), so the expected slots 3, 4,
    // 9, 1, 2 prove that slots follow the order of ownership.
    own(3, 18, 5);
    own(7, 20, 0);  // not on the formation
    own(4, 19, 2);
    own(9, 17, 1);
    own(1, 16, 3);
    own(2, 15, 4);
    own(5, 14, 6);  // a sixth placed hero has no slot

    EXPECT_TRUE(league.open(kNow));
    EXPECT_EQ(player.character->boardid, 1);
    ASSERT_EQ(player.entrants.size(), 24u);

    BoardObjectOpen* mine = league.own();
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->idlv1, 20);
    const std::vector<std::pair<int, int>> mirrored = {{3, 18}, {4, 19}, {9, 17}, {1, 16}, {2, 15}};
    for (int s = 1; s <= 5; ++s) {
        EXPECT_EQ(*mine->heroId(s), mirrored[s - 1].first) << "slot " << s;
        EXPECT_EQ(*mine->heroLv(s), mirrored[s - 1].second) << "slot " << s;
    }
    EXPECT_TRUE(mine->isatk);

    int owners = 0;
    std::set<std::pair<int, int>> meetings;
    for (const auto& e : player.entrants) {
        // Adds 1 for an entrant of the player and 0 otherwise; the sum must end at exactly 1.
        owners += e->idname1 == 0;
        EXPECT_TRUE(e->isatk);
        for (int k = 1; k <= 23; ++k) {
            // Entrant 1 attacks 2 in round 1 while 2 attacks 3, so the two fights of a round
            // between neighbours are not mutual. The modulo wraps the ring: entrant 24 gets 24 %
            // 24 + 1 = 1. With k from 1 to 23 the shift is never a full turn, so nobody meets
            // itself.
            EXPECT_EQ(*e->roundOpponent(k), (e->id + k - 1) % 24 + 1);
            EXPECT_EQ(*e->roundScore(k), 0);
            // The set drops duplicates, so a repeated opponent would show up as a total below 24 ·
            // 23 = 552.
            meetings.insert({e->id, *e->roundOpponent(k)});
        }
        // The ranges below hold for drawn entrants; the player's copies the real level and
        // formation.
        if (e.get() == mine) continue;
        EXPECT_GE(e->idname1, 1);
        EXPECT_LE(e->idname1, kNames);
        // From level 15 on the draw is L + 10 − 15·r and every slot is filled.
        EXPECT_GE(e->idlv1, 15);
        EXPECT_LE(e->idlv1, 30);
        for (int s = 1; s <= 5; ++s) {
            EXPECT_GE(*e->heroId(s), 1);
            EXPECT_LE(*e->heroId(s), kHeroes);
            // A hero's level is drawn from the entrant's level down to 5 below it.
            EXPECT_GE(*e->heroLv(s), e->idlv1 - 5);
            EXPECT_LE(*e->heroLv(s), e->idlv1);
        }
        // The delay is 120 + 240·r seconds, which puts a fight two to six minutes ahead.
        EXPECT_GE(e->timeup, kNow + 120);
        EXPECT_LE(e->timeup, kNow + 360);
    }
    EXPECT_EQ(owners, 1);
    // Every entrant meets each of the other 23 exactly once as attacker.
    EXPECT_EQ(meetings.size(), 24u * 23u);
    for (const auto& [a, d] : meetings) EXPECT_NE(a, d);
    EXPECT_EQ(*player.entrants.find(24)->roundOpponent(1), 1);
    EXPECT_EQ(*player.entrants.find(24)->roundOpponent(23), 23);
    EXPECT_EQ(*player.entrants.find(1)->roundOpponent(23), 24);

    EXPECT_EQ(league.rows().size(), 24u);
    EXPECT_EQ(std::set<int>(league.rows().begin(), league.rows().end()).size(), 24u);
    EXPECT_GE(league.ownRank(), 1);
}

// The draws run in this order: name, level, a second level draw if the first came out too low,
// then per slot an optional fill test, the hero and its level, and last the delay. An empty slot
// uses up its fill test and nothing more, so a change in order or number shifts every later value.
TEST_F(BoardLeagueTest, AComputerEntrantIsDrawnByTheLevelAndSlotRules) {
    struct Case {
        const char* what;
        int lv;
        std::vector<double> draws;
        int name, level;
        std::vector<Slot> slots;
        int delay;
    } cases[] = {
        {"level 1: a low draw is redrawn as 6..10, slots 3 and 5 stay empty",
         1,
         {0.0, 0.5, 0.5, 0.0, 0.1, 0.5, 1.0, 0.29, 0.3, 0.99, 0.0, 0.1, 1.0},
         kNames,
         8,
         {{kHeroes, 7}, {7, 3}, {0, 0}, {14, 8}, {0, 0}},
         360},
        {"level 3: 6 is kept", 3, {0.5, 0.45, 0.1, 0.0, 0.2, 0.0, 0.9, 0.9, 0.0, 0.9, 0.9, 0.0, 0.9, 0.9, 0.0, 0.0},
         20, 6, {{1, 6}, {3, 6}, {13, 6}, {13, 6}, {13, 6}}, 120},
        {"level 10: only slot 5 may stay empty", 10, {0.5, 0.0, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.2, 0.5},
         20, 20, {{7, 17}, {7, 17}, {7, 17}, {7, 17}, {0, 0}}, 240},
        {"level 30: no slot test at all", 30, {0.5, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.5},
         20, 40, {{kHeroes, 40}, {kHeroes, 40}, {kHeroes, 40}, {kHeroes, 40}, {kHeroes, 40}}, 240},
    };
    // Traced for level 1: name 0.0 gives 40, the top number. Level 0.5 gives 1 + 10 − 7.5 = 3.5,
    // too low, and the redraw at 0.5 gives 8. Slot 1 takes hero 15 from 0.0 and level 8 − 0.5, cut
    // to 7. Slot 3 fails its test at 0.29, slot 4 passes at 0.3, so 0.3 is the first value that
    // fills. The last draw of 1.0 gives 360 seconds.
    for (const Case& k : cases) {
        player.character->lv = k.lv;
        queue(k.draws);
        random.queueUniform(kSentinel);
        // A bare entrant outside the league is enough, as drawEntrant needs just the player's
        // level and the catalogues; open is not called here.
        BoardObjectOpen e;
        league.drawEntrant(e, kNow);
        EXPECT_EQ(random.queued(), 1u) << k.what << ": draws used";
        EXPECT_EQ(e.idname1, k.name) << k.what;
        EXPECT_EQ(e.idlv1, k.level) << k.what;
        for (int s = 1; s <= 5; ++s) {
            EXPECT_EQ(*e.heroId(s), k.slots[s - 1].id) << k.what << ", slot " << s;
            EXPECT_EQ(*e.heroLv(s), k.slots[s - 1].lv) << k.what << ", slot " << s;
        }
        EXPECT_TRUE(e.isatk);
        EXPECT_EQ(e.timeup, kNow + k.delay) << k.what;
        // Reseeding also discards the sentinel. If it stayed queued, the next case would draw it
        // at the wrong place and its count would be off.
        random.seed(11);
    }
}

// Cases pair a formation with the draws it must use up. A filled slot takes one draw on either
// side, even when the attacker has no heroes and the result is 0 anyway. At r = 0 a level-12 hero
// gives 12·150·(12/5+1) = 5400.
TEST_F(BoardLeagueTest, TheDamageEstimateCountsOnlyFilledSlotsAndNeverGoesBelowZero) {
    struct Case {
        const char* what;
        std::vector<Slot> attacker, defender;
        std::vector<double> draws;
        int expected;
    } cases[] = {
        {"a level-12 hero at r = 0", {{1, 12}}, {}, {0.0}, 5400},
        {"a level-12 hero at r = 1", {{1, 12}}, {}, {1.0}, 9000},
        {"a level-9 hero at r = 0.5", {{1, 9}}, {}, {0.5}, 3150},
        {"empty slots draw nothing and count nothing", {{0, 30}, {1, 12}, {0, 50}}, {{0, 60}, {2, 10}},
         {0.5, 1.0}, 7000},
        {"a strong defence ends at 0", {{1, 4}}, {{2, 40}, {2, 40}, {2, 40}, {2, 40}, {2, 40}},
         {0.0, 1.0, 1.0, 1.0, 1.0, 1.0}, 0},
        {"no attacker heroes", {}, {{1, 10}}, {0.5}, 0},
    };
    for (const Case& k : cases) {
        BoardObjectOpen a, d;
        for (size_t i = 0; i < k.attacker.size(); ++i) {
            *a.heroId(static_cast<int>(i) + 1) = k.attacker[i].id;
            *a.heroLv(static_cast<int>(i) + 1) = k.attacker[i].lv;
        }
        for (size_t i = 0; i < k.defender.size(); ++i) {
            *d.heroId(static_cast<int>(i) + 1) = k.defender[i].id;
            *d.heroLv(static_cast<int>(i) + 1) = k.defender[i].lv;
        }
        queue(k.draws);
        random.queueUniform(kSentinel);
        // For the strong defence the attacker brings just 4·150·1 = 600, less than five level-40
        // defenders take away at r = 1, so the result stops at 0 instead of turning negative.
        EXPECT_EQ(league.getDame(a, d), k.expected) << k.what;
        EXPECT_EQ(random.queued(), 1u) << k.what << ": draws used";
        random.seed(11);
    }
}

// Ties the shell's ArenaEstimate to the league's getDame, two separate pieces of code that must
// change together. The level-30 entry has id 0 and must count in neither.
TEST_F(BoardLeagueTest, TheEstimatesMeanLiesHalfwayBetweenItsLowestAndHighestDraws) {
    BoardObjectOpen team, foes;
    const std::vector<Slot> mine = {{1, 4}, {2, 9}, {0, 30}, {3, 17}, {4, 25}};
    const std::vector<Slot> theirs = {{5, 8}, {6, 11}, {7, 3}};
    for (size_t i = 0; i < mine.size(); ++i) {
        *team.heroId(static_cast<int>(i) + 1) = mine[i].id;
        *team.heroLv(static_cast<int>(i) + 1) = mine[i].lv;
    }
    for (size_t i = 0; i < theirs.size(); ++i) {
        *foes.heroId(static_cast<int>(i) + 1) = theirs[i].id;
        *foes.heroLv(static_cast<int>(i) + 1) = theirs[i].lv;
    }
    for (int i = 0; i < 7; ++i) random.queueUniform(0.0);  // one draw per filled slot
    // With every draw at 0 the four filled slots give 600 + 2700 + 10200 + 22500 = 36000.
    const int low = league.getDame(team, foes);
    for (int i = 0; i < 7; ++i) random.queueUniform(1.0);
    const int high = league.getDame(team, foes);
    // Low and high come from setting both sides' draws to 0 and then to 1. The totals here stay
    // above 0; a pair cut off at 0 would no longer have its mean at the midpoint.
    EXPECT_EQ(ArenaEstimate::mean(team, foes), (low + high) / 2);
}

TEST_F(BoardLeagueTest, ThePassDecidesDueFightsRanksTheRowsAndAdvancesOnlyAfterThePlayersFight) {
    league.open(kNow);
    // Replaces the random formations so that scores can be computed by hand. The player owns no
    // heroes in this test, so that entrant's slots stay empty.
    setHeroes({{1, 10}, {2, 12}, {3, 14}});
    BoardObjectOpen* mine = league.own();
    ASSERT_NE(mine, nullptr);

    // Before any fight is due: countdowns, the player to fight.
    BoardLeague::PassResult p = league.updateSecond(kNow);
    EXPECT_EQ(p.decided, 0);
    EXPECT_TRUE(p.playerPending);
    EXPECT_FALSE(p.roundAdvanced);
    for (const auto& e : player.entrants) {
        BoardLeague::RowView v = league.rowState(*e, kNow);
        if (e.get() == mine) {
            EXPECT_EQ(v.state, Row::OwnToFight);
        } else {
            EXPECT_EQ(v.state, Row::Countdown);
            EXPECT_EQ(v.secondsLeft, static_cast<int64_t>(e->timeup) - kNow);
        }
    }

    // Make half of them due; each is decided by the estimate against its opponent.
    int due = 0;
    for (const auto& e : player.entrants) {
        if (e.get() == mine) continue;
        // Splitting by id leaves 11 or 12 fights due, depending on whether the player's own id is
        // even, so the number is counted rather than written down.
        if (e->id % 2 == 0) {
            e->timeup = kNow + 10;
            ++due;
        } else {
            e->timeup = kNow + 100;
        }
    }
    // More than enough: at most 12 fights with 6 draws each take 72. Zeros reduce a score to the
    // attacker's fixed part, with nothing taken off for the defence.
    for (int i = 0; i < 300; ++i) random.queueUniform(0.0);
    p = league.updateSecond(kNow + 11);
    EXPECT_EQ(p.decided, due);
    EXPECT_FALSE(p.roundAdvanced);
    // Each decision drew once per filled slot of both sides; the player's formation is empty.
    int drawn = 0;
    for (const auto& e : player.entrants) {
        if (e.get() == mine) continue;
        if (e->id % 2 == 0) {
            EXPECT_FALSE(e->isatk);
            EXPECT_EQ(e->atkscore1, fixedPart(*e)) << "entrant " << e->id;
            EXPECT_EQ(league.rowState(*e, kNow + 11).state, Row::Done);
            // Three filled slots attack, and three defend unless the opponent is the player with
            // an empty formation.
            drawn += 3 + (league.opponentOf(*e) == mine ? 0 : 3);
        } else {
            EXPECT_TRUE(e->isatk);
            EXPECT_EQ(e->atkscore1, 0);
        }
    }
    EXPECT_EQ(random.queued(), 300u - static_cast<size_t>(drawn));
    const std::vector<int64_t> t = totals();
    EXPECT_TRUE(std::is_sorted(t.rbegin(), t.rend())) << "rows ranked by total, highest first";
    EXPECT_GT(t.front(), 0);

    // Every computer fight decided, the player's still to come: the round waits.
    p = league.updateSecond(kNow + 101);
    EXPECT_EQ(p.decided, 24 - 1 - due);
    EXPECT_FALSE(p.roundAdvanced);
    EXPECT_TRUE(p.playerPending);
    // Waiting longer changes nothing: time settles computer fights, but the round is held by the
    // player's isatk flag.
    p = league.updateSecond(kNow + 5000);
    EXPECT_FALSE(p.roundAdvanced);
    EXPECT_EQ(player.character->boardid, 1);

    // The battle's write-back: the next pass starts round 2.
    mine->atkscore1 = 1234;
    mine->isatk = false;
    EXPECT_EQ(league.rowState(*mine, kNow + 5001).state, Row::OwnDone);
    // Drops the leftover zeros, so the delays of round 2 come from the seeded stream.
    random.seed(11);
    p = league.updateSecond(kNow + 5001);
    EXPECT_TRUE(p.roundAdvanced);
    EXPECT_TRUE(p.playerPending);
    EXPECT_EQ(player.character->boardid, 2);
    for (const auto& e : player.entrants) {
        EXPECT_TRUE(e->isatk);
        EXPECT_EQ(e->atkscore2, 0);
        if (e.get() == mine) continue;
        // New delays count from the time of the pass that advanced the round, not from the old
        // fight times.
        EXPECT_GE(e->timeup, kNow + 5001 + 120);
        EXPECT_LE(e->timeup, kNow + 5001 + 360);
    }
    EXPECT_EQ(mine->atkscore1, 1234);
}

TEST_F(BoardLeagueTest, ALeagueLeftForDaysSettlesTheDueRoundOnceAndWaitsForThePlayer) {
    league.open(kNow);
    BoardObjectOpen* mine = league.own();
    // Stands in for a battle the player finished before leaving; without it the pass would settle
    // the fights but hold the round.
    mine->atkscore1 = 500;
    mine->isatk = false;

    const int64_t later = kNow + 3 * 86400;
    // One pass settles one round at most. Round 2's fights are timed from later, so a second pass
    // at the same moment finds nothing due, and three days away do not play out several rounds.
    BoardLeague::PassResult p = league.updateSecond(later);
    EXPECT_EQ(p.decided, 23);
    EXPECT_TRUE(p.roundAdvanced);
    EXPECT_EQ(player.character->boardid, 2);
    for (const auto& e : player.entrants) {
        if (e.get() != mine) {
            EXPECT_GT(e->atkscore1, 0) << "entrant " << e->id;
        }
        EXPECT_EQ(e->atkscore2, 0);
    }
    // The new round's fights lie minutes ahead and the player has not fought it.
    p = league.updateSecond(later);
    EXPECT_EQ(p.decided, 0);
    EXPECT_FALSE(p.roundAdvanced);
    // Now round 2's fights are long overdue and get decided, yet the player's own is still open,
    // so the round stays at 2.
    p = league.updateSecond(later + 7 * 86400);
    EXPECT_EQ(p.decided, 23);
    EXPECT_FALSE(p.roundAdvanced);
    EXPECT_EQ(player.character->boardid, 2);
}

TEST_F(BoardLeagueTest, RoundTwentyThreeEndsTheSeasonWithoutAdvancingFurther) {
    league.open(kNow);
    BoardObjectOpen* mine = league.own();
    int64_t now = kNow;
    for (int r = 1; r <= 23; ++r) {
        ASSERT_EQ(player.character->boardid, r);
        *mine->roundScore(r) = 100 * r;
        // Has to be repeated in each round, because advancing sets isatk back to true for the new
        // fight.
        mine->isatk = false;
        now = latestFight() + 1;
        BoardLeague::PassResult p = league.updateSecond(now);
        EXPECT_EQ(p.decided, 23) << "round " << r;
        // In round 23 the last fights are decided as before, but seasonOver takes the place of the
        // advance and the player has nothing pending.
        EXPECT_EQ(p.roundAdvanced, r < 23) << "round " << r;
        EXPECT_EQ(p.seasonOver, r == 23) << "round " << r;
        EXPECT_EQ(p.playerPending, r < 23) << "round " << r;
    }
    EXPECT_EQ(player.character->boardid, 23);
    // Further passes after the end must leave the result as it is: still over, still round 23.
    for (int s = 0; s < 3; ++s) {
        BoardLeague::PassResult p = league.updateSecond(now + 60 * s);
        EXPECT_TRUE(p.seasonOver);
        EXPECT_FALSE(p.playerPending);
        EXPECT_EQ(player.character->boardid, 23);
    }
    // The scores 100, 200, up to 2300 add up to 27600, which shows that each round kept its own
    // score.
    EXPECT_EQ(BoardLeague::totalScore(*mine), 100 * 23 * 24 / 2);
    for (const auto& e : player.entrants)
        if (e.get() != mine) {
            EXPECT_EQ(league.rowState(*e, now).state, Row::SeasonOver);
        }
}

TEST_F(BoardLeagueTest, AReplaysEndTimeDecidesAPendingFightOnTheNextSecondAndNoDecidedOne) {
    league.open(kNow);
    std::vector<BoardObjectOpen*> computers;
    for (const auto& e : player.entrants)
        if (e->idname1 != 0) computers.push_back(e.get());
    BoardObjectOpen* pending = computers[0];
    BoardObjectOpen* decided = computers[1];
    // Due at kNow + 1, while the other computer fights lie at least 120 seconds ahead, so this is
    // the one fight that pass decides.
    decided->timeup = kNow;
    league.updateSecond(kNow + 1);
    ASSERT_FALSE(decided->isatk);
    const int score = decided->atkscore1;

    const int64_t end = kNow + 30;
    pending->timeup = static_cast<uint32_t>(end);
    // Moving the time of a decided fight must not reopen it: isatk is already false, so the later
    // passes leave its score alone.
    decided->timeup = static_cast<uint32_t>(end);
    league.updateSecond(end);
    EXPECT_TRUE(pending->isatk) << "due only once its second has passed";
    EXPECT_EQ(league.rowState(*pending, end).secondsLeft, 0);
    league.updateSecond(end + 1);
    EXPECT_FALSE(pending->isatk);
    EXPECT_EQ(decided->atkscore1, score);
    EXPECT_EQ(league.rowState(*decided, end).state, Row::Done);
}

// Also checks that the stored season survives a new BoardLeague object: the state lives in player,
// and open returns false when it keeps what is there.
TEST_F(BoardLeagueTest, OpeningAStoredSeasonRefreshesOnlyThePlayersEntrant) {
    own(3, 10, 5);
    league.open(kNow);
    player.character->boardid = 5;
    std::vector<BoardObjectOpen> before;
    // Copies by value, because open changes the shared entrants in place.
    for (const auto& e : player.entrants) before.push_back(*e);

    player.character->lv = 27;
    own(8, 26, 1);
    BoardLeague again(player, random);
    EXPECT_FALSE(again.open(kNow + 999));
    EXPECT_EQ(player.character->boardid, 5);
    for (size_t i = 0; i < before.size(); ++i) {
        const BoardObjectOpen& e = *player.entrants.items()[i];
        if (e.idname1 != 0) {
            EXPECT_EQ(e, before[i]) << "entrant " << e.id;
            continue;
        }
        EXPECT_EQ(e.idlv1, 27);
        EXPECT_EQ(e.heroid1_1, 3);
        // Hero 8 stands on place 1 but lands in slot 2, since it was acquired after hero 3. The
        // fight time stays as it was, although open was given a later time.
        EXPECT_EQ(e.heroid1_2, 8);
        EXPECT_EQ(e.herolv1_2, 26);
        EXPECT_EQ(e.timeup, before[i].timeup);
    }
}

TEST_F(BoardLeagueTest, AStoredLeagueTheRulesCannotPlayIsReplacedByANewSeason) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas below must not capture anything; they work on
        // the player passed in.
        void (*spoil)(PlayerClass&);
    } cases[] = {
        {"round beyond 23", [](PlayerClass& p) { p.character->boardid = 30; }},
        {"negative round", [](PlayerClass& p) { p.character->boardid = -2; }},
        {"an entrant missing",
         [](PlayerClass& p) {
             IdMap<BoardObjectOpen> kept;
             for (const auto& e : p.entrants)
                 if (e->id != 7) kept.insert(e->id, e);
             p.entrants = kept;
         }},
        {"no entrant of the player",
         [](PlayerClass& p) {
             for (const auto& e : p.entrants)
                 if (e->idname1 == 0) e->idname1 = 3;
         }},
        {"two entrants of the player",
         [](PlayerClass& p) {
             // The player's entrant may be one of these two or a third, so the league ends up with
             // two or three of them, too many either way.
             p.entrants.items()[0]->idname1 = 0;
             p.entrants.items()[1]->idname1 = 0;
         }},
        {"an opponent outside the league", [](PlayerClass& p) { p.entrants.find(3)->atk5 = 25; }},
        {"an entrant meeting itself", [](PlayerClass& p) { p.entrants.find(3)->atk5 = 3; }},
    };
    for (const Case& k : cases) {
        BoardLeague first(player, random);
        first.open(kNow);
        player.character->boardid = 4;
        k.spoil(player);
        // Starts after the first open and the damage, so the message can come only from the open
        // being tested.
        eng::LogCapture log;
        BoardLeague next(player, random);
        EXPECT_TRUE(next.open(kNow + 50)) << k.what;
        EXPECT_TRUE(log.contains("a new season is drawn")) << k.what;
        EXPECT_EQ(player.character->boardid, 1) << k.what;
        EXPECT_TRUE(next.playable()) << k.what;
        EXPECT_EQ(next.rows().size(), 24u) << k.what;
        EXPECT_NE(next.own(), nullptr) << k.what;
        // Puts the round at 0, below the 1 to 23 of a running season, before the next case opens
        // the league again.
        player.character->boardid = 0;
    }
}

// The draws sit on both sides of the chances: 0.39, 0.49 and 0.59 win items 28, 24 and 23, while
// 0.4, 0.5 and 0.6 win none. Lower ranks make fewer draws: two at rank 4, one at 13, none from 14
// on. Item 22 still comes at rank 17 but not at 18, and item 21 comes at each rank listed.
TEST_F(BoardLeagueTest, TheSeasonRewardFollowsThePlayersRankWithItsChances) {
    struct Case {
        int rank;
        std::vector<double> draws;
        std::vector<int> items;
    } cases[] = {
        {1, {0.39, 0.49, 0.59}, {28, 24, 23, 22, 21}},
        {3, {0.4, 0.5, 0.6}, {22, 21}},
        {4, {0.1, 0.1}, {24, 23, 22, 21}},
        {8, {0.9, 0.1}, {23, 22, 21}},
        {13, {0.59}, {23, 22, 21}},
        {14, {}, {22, 21}},
        {17, {}, {22, 21}},
        {18, {}, {21}},
        {24, {}, {21}},
    };
    league.open(kNow);
    BoardObjectOpen* mine = league.own();
    for (const Case& k : cases) {
        // Distinct totals 2400, 2300, ... with the player's between rank − 1 and rank.
        int score = 2400;
        for (const auto& e : player.entrants) {
            if (e.get() == mine) continue;
            e->atkscore1 = score;
            score -= 100;
        }
        // The extra 50 rules out a tie. Rank 3 gives 2250, between 2300 and 2200; rank 24 gives
        // 150, below the lowest computer score of 200.
        mine->atkscore1 = 2400 - 100 * (k.rank - 1) + 50;
        // The scores were written directly into the entrants, so the rows are sorted again before
        // the rank is read.
        league.sortRows();
        ASSERT_EQ(league.ownRank(), k.rank);
        queue(k.draws);
        random.queueUniform(kSentinel);
        EXPECT_EQ(league.drawReward(), k.items) << "rank " << k.rank;
        EXPECT_EQ(random.queued(), 1u) << "rank " << k.rank << ": draws used";
        random.seed(11);
    }
}

}  // namespace
