#pragma once
// The rule of the four secret manuals every character trains: each level of
// manual n raises stats 1 to 5 of every hero of the battle team by its
// type's growth row (TypeGrowthTable), the first three amounts scaled by
// the manual's factor (1, 1.5, 2, 2.5, truncated toward zero); a level costs
// points of the training pool and gold; the pool fills with 10 points per
// 240 s of wall-clock time up to its cap. The battle adds these bonuses and
// the manuals popup shows and charges them: both read them from here. A
// fixed rule; nothing owns it.

#include <array>
#include <cstdint>

struct CharObject;

class ManualRule {
public:
    static constexpr int kManuals = 4;
    static constexpr int kTopLevel = 20;
    static constexpr int kPoolCap = 10000;
    static constexpr int kFirstPool = 600;     // the pool a character's first opening starts with
    static constexpr int kCreditPoints = 10;   // points per period
    static constexpr int kCreditPeriod = 240;  // seconds
    // The house whose level no manual may reach.
    static constexpr int kLimitHouse = 1;

    using Amounts = std::array<int, 5>;

    // The factor of manual n (1..4; 0 outside).
    static float factor(int manual);
    // What one level of manual n adds to stats 1..5 of a hero of the type
    // (all zero for a type outside 1..5 or a manual outside 1..4).
    static Amounts perLevel(int type, int manual);
    // What manual n at a level adds (level × perLevel), saturating.
    static Amounts atLevel(int type, int manual, int level);
    // The pool points the next level of manual n costs at its level: 50n² + 50L² + 500, at most the cap.
    static int poolCost(int manual, int level);
    // The gold the next level costs: 70n² + 50L² + 600 (no cap; saturating).
    static int goldCost(int manual, int level);
    // The level field of manual n (bk1..bk4), or null outside 1..4.
    static int* level(CharObject& c, int manual);
    // The level of manual n (0 outside 1..4).
    static int levelOf(const CharObject& c, int manual);
    // The points whole periods between `since` and `now` are worth (0 when now is earlier).
    static int credit(uint32_t since, int64_t now);
};
