#pragma once
// Arithmetic on the game's counted values (currencies, experience, levels,
// stats, tallies) that stops at the ends of a range instead of wrapping, and
// the sane range of each kind of value the save files and data tables hold:
// a value read from a file is clamped to its field's range (RecordTable),
// and every addition to a currency, experience or stat goes through add(),
// so a huge stored value can never overflow the rules that use it.
// Free inline functions and constants, no state.

#include <climits>

namespace sat {

// The range a kind of value is kept in.
struct Range {
    int lo;
    int hi;
};

// Every int.
inline constexpr Range kWhole{INT_MIN, INT_MAX};
// Currencies, experience, counts, prices and top-up points.
inline constexpr Range kAmount{0, 2'000'000'000};
// Tallies that may fall below zero: cups, combat power, damage scores.
inline constexpr Range kScore{-2'000'000'000, 2'000'000'000};
// Levels, stars, skill and manual levels, the stage reached.
inline constexpr Range kLevel{0, 9'999};
// Hero, item and skill stats.
inline constexpr Range kStat{-100'000'000, 100'000'000};
// A chance in percent.
inline constexpr Range kPercent{0, 100};

// v held to the range.
inline constexpr int clamp(long long v, Range r = kWhole) {
    return v < r.lo ? r.lo : v > r.hi ? r.hi : static_cast<int>(v);
}

// a + b held to the range (b may be any product or sum of two ints).
inline constexpr int add(int a, long long b, Range r = kWhole) {
    long long sum = 0;
    if (__builtin_add_overflow(static_cast<long long>(a), b, &sum)) return b > 0 ? r.hi : r.lo;
    return clamp(sum, r);
}

// a × b held to the range.
inline constexpr int mul(int a, int b, Range r = kWhole) { return clamp(static_cast<long long>(a) * b, r); }

// Truncates toward zero like a cast, holding the result to the range (NaN gives 0).
inline int fromReal(double v, Range r = kWhole) {
    if (!(v == v)) return 0;
    if (v <= static_cast<double>(r.lo)) return r.lo;
    if (v >= static_cast<double>(r.hi)) return r.hi;
    return static_cast<int>(v);
}

}  // namespace sat
