/*
 * Turns a manual number, a level and a hero type into stat bonuses, costs and pool points. It
 * keeps no state: the levels live in the character's bk1..bk4, reached through level() to write
 * and levelOf() to read.
 */
#include "shell/rules/ManualRule.h"

#include "shell/model/CharObject.h"
#include "shell/model/Saturating.h"
#include "shell/rules/TypeGrowthTable.h"

float ManualRule::factor(int manual) {
    static constexpr float kFactors[kManuals] = {1.0f, 1.5f, 2.0f, 2.5f};
    return manual >= 1 && manual <= kManuals ? kFactors[manual - 1] : 0.0f;
}

ManualRule::Amounts ManualRule::perLevel(int type, int manual) {
    // This must come before the rest: a factor of 0 would clear only the first three amounts,
    // while the last two are unscaled.
    if (manual < 1 || manual > kManuals) return {};
    const TypeGrowthTable::Row& r = TypeGrowthTable::row(type);
    const float f = factor(manual);
    // The growth rows are small, so the scaled amounts stay well inside int.
    return {static_cast<int>(f * static_cast<float>(r[0])), static_cast<int>(f * static_cast<float>(r[1])),
            static_cast<int>(f * static_cast<float>(r[2])), r[3], r[4]};
}

// Truncation happens per level, before multiplying: a growth of 3 at factor 1.5 gives 4, so ten
// levels add 40, not 45.
ManualRule::Amounts ManualRule::atLevel(int type, int manual, int level) {
    Amounts a = perLevel(type, manual);
    for (int& v : a) v = sat::clamp(1LL * level * v);
    return a;
}

// Manual 1 at level 13 costs 50 + 8450 + 500 = 9000; at level 14 the sum of 10350 is cut to 10000.
int ManualRule::poolCost(int manual, int level) {
    const long long cost = 50LL * manual * manual + 50LL * level * level + 500;
    return cost > kPoolCap ? kPoolCap : static_cast<int>(cost);
}

int ManualRule::goldCost(int manual, int level) {
    return sat::clamp(70LL * manual * manual + 50LL * level * level + 600, sat::kAmount);
}

int* ManualRule::level(CharObject& c, int manual) {
    switch (manual) {
        case 1: return &c.bk1;
        case 2: return &c.bk2;
        case 3: return &c.bk3;
        case 4: return &c.bk4;
        default: return nullptr;
    }
}

int ManualRule::levelOf(const CharObject& c, int manual) {
    switch (manual) {
        case 1: return c.bk1;
        case 2: return c.bk2;
        case 3: return c.bk3;
        case 4: return c.bk4;
        default: return 0;
    }
}

// Only whole periods count: 500 s gives 2 periods, so 20 points, and the other 20 s earn nothing
// here.
int ManualRule::credit(uint32_t since, int64_t now) {
    if (now < static_cast<int64_t>(since)) return 0;
    const int64_t periods = (now - static_cast<int64_t>(since)) / kCreditPeriod;
    return sat::clamp(periods * kCreditPoints);
}
