/*
 * Estimates the damage one team does to another from hero levels alone, and uses that mean to
 * scale a real battle's damage into a score.
 */
#include "shell/rules/ArenaEstimate.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "shell/model/BoardObjectOpen.h"

ArenaEstimate::Weight ArenaEstimate::attack(int level) {
    const double lv = level;
    // Integer division makes a and b rise in steps: level 12 gives a = 3 and b = 2, so 5400 fixed
    // and a spread of 3600.
    const double a = level / 5 + 1;
    const double b = level / 10 + 1;
    return {lv * 150 * a, 50 * lv * a * b};
}

double ArenaEstimate::defence(int level) { return 20.0 * level; }

int64_t ArenaEstimate::mean(const BoardObjectOpen& a, const BoardObjectOpen& d) {
    double total = 0;
    for (int slot = 1; slot <= 5; ++slot) {
        if (*a.heroId(slot) <= 0) continue;
        const Weight w = attack(*a.heroLv(slot));
        total += w.fixed + 0.5 * w.spread;
    }
    for (int slot = 1; slot <= 5; ++slot)
        if (*d.heroId(slot) > 0) total -= 0.5 * defence(*d.heroLv(slot));
    // The upper bound stays below the int64_t maximum, so the cast is defined.
    return static_cast<int64_t>(std::clamp(total, 0.0, 9.0e18));
}

int ArenaEstimate::roundScore(const BoardObjectOpen& own, const BoardObjectOpen& opponent, int64_t damage,
                              int64_t opponentHp) {
    if (damage <= 0 || opponentHp <= 0) return 0;
    const double share = static_cast<double>(damage) / static_cast<double>(opponentHp);
    // The opponent is the attacker here: a mean of 6000 with half its hit points taken scores
    // 3000.
    const double score = std::trunc(static_cast<double>(mean(opponent, own)) * share);
    return static_cast<int>(std::clamp(score, 0.0, static_cast<double>(INT_MAX)));
}
