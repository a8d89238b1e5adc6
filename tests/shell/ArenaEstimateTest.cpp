// The arena's measure: the estimate's mean and the player's round score
// from the damage its team dealt against the opponent team's hit points.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

#include "shell/rules/ArenaEstimate.h"
#include "shell/model/BoardObjectOpen.h"

namespace {

BoardObjectOpen entrant(const std::vector<std::pair<int, int>>& slots) {
    BoardObjectOpen e;
    for (size_t i = 0; i < slots.size(); ++i) {
        *e.heroId(static_cast<int>(i) + 1) = slots[i].first;
        *e.heroLv(static_cast<int>(i) + 1) = slots[i].second;
    }
    return e;
}

TEST(ArenaEstimate, TheMeanCountsFilledSlotsAtHalfTheirRandomParts) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> attacker, defender;
        int64_t mean;
    } cases[] = {
        {"a level-12 hero", {{1, 12}}, {}, 5400 + 1800},
        {"against a level-10 hero", {{1, 12}}, {{2, 10}}, 7100},
        {"empty slots count nothing", {{0, 50}, {1, 9}}, {{0, 70}}, 2700 + 450},
        {"a strong defence ends at 0", {{1, 1}}, {{2, 90}, {2, 90}}, 0},
        {"no heroes", {}, {}, 0},
    };
    for (const Case& k : cases) EXPECT_EQ(ArenaEstimate::mean(entrant(k.attacker), entrant(k.defender)), k.mean) << k.what;
}

TEST(ArenaEstimate, ThePlayersDamageIsCountedAgainstWhatItsOpponentScoresOnAverage) {
    // The opponent's level-12 hero against the player's level-10 hero: 7100 on average.
    const BoardObjectOpen own = entrant({{1, 10}});
    const BoardObjectOpen rival = entrant({{2, 12}});
    struct Case {
        int64_t damage, hp;
        int expected;
    } cases[] = {
        {3000, 3000, 7100},   // all the opponent's hit points
        {1500, 3000, 3550},   // half of them
        {6000, 3000, 14200},  // the overkill counts, as it does in the damage tally
        {0, 3000, 0},         // nothing dealt
        {3000, 0, 0},         // an opponent without hit points gives nothing to measure
        {INT64_C(1) << 40, 1, INT_MAX},
    };
    for (const Case& k : cases)
        EXPECT_EQ(ArenaEstimate::roundScore(own, rival, k.damage, k.hp), k.expected) << k.damage << " of " << k.hp;
}

}  // namespace
