#pragma once
// Timing helpers of the bench program: medians of interleaved runs, so a
// machine whose speed drifts during a figure moves both sides alike and one
// slow or lucky run does not move the figure. Stateless.

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace bench {

// The median of the values (0 for none).
inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Microseconds one call of f takes.
inline double microsOf(const std::function<void()>& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// Two ways of doing the same work, timed in turn (a b a b ...).
struct Paired {
    double a = 0;      // median microseconds of a
    double b = 0;      // median microseconds of b
    double ratio = 0;  // median of the pairwise ratios a / b
};

// Runs a and b `rounds` times each, alternating, after one untimed warm-up
// of each; `tidy`, when given, runs untimed after every call (to let go of
// what the call made, so neither side pays for the other's leftovers).
inline Paired interleaved(const std::function<void()>& a, const std::function<void()>& b, int rounds,
                          const std::function<void()>& tidy = {}) {
    auto run = [&tidy](const std::function<void()>& f) {
        const double t = microsOf(f);
        if (tidy) tidy();
        return t;
    };
    run(a);
    run(b);
    std::vector<double> ta, tb, r;
    for (int i = 0; i < rounds; ++i) {
        const double x = run(a), y = run(b);
        ta.push_back(x);
        tb.push_back(y);
        if (y > 0) r.push_back(x / y);
    }
    return {median(ta), median(tb), median(r)};
}

}  // namespace bench
