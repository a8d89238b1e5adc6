#pragma once
// Small arithmetic shared by the battle rules: float-to-int truncation that
// never overflows and the uniform choice of one index among n. Free inline
// functions, no state.

#include <climits>

#include "base/Random.h"

namespace battle {

// Truncates toward zero like a C cast, saturating at the int range instead
// of overflowing for out-of-range values.
inline int truncToInt(float v) {
    if (!(v == v)) return 0;  // NaN
    if (v >= 2147483520.0f) return INT_MAX;
    if (v <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(v);
}

// int(r × n) for a fresh r, with a draw that reaches n folded back to n − 1.
inline int pickIndex(eng::Random& random, int n) {
    if (n <= 0) return 0;
    int i = truncToInt(random.uniform() * static_cast<float>(n));
    if (i >= n) i = n - 1;
    if (i < 0) i = 0;
    return i;
}

}  // namespace battle
