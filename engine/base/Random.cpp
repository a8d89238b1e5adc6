/*
 * Draws 31-bit integers, taking queued values first and the seeded engine's after; uniform()
 * scales the same draws, so both share one sequence.
 */
#include "base/Random.h"

#include <cmath>

namespace eng {

Random::Random(uint32_t seed) : engine_(seed) {}

void Random::seed(uint32_t seed) {
    engine_.seed(seed);
    queue_.clear();
}

int32_t Random::next31() {
    if (!queue_.empty()) {
        int32_t v = queue_.front();
        queue_.pop_front();
        return v;
    }
    // Dropping the lowest of 32 bits keeps the result non-negative.
    return static_cast<int32_t>(engine_() >> 1);
}

float Random::uniform() {
    return static_cast<float>(next31()) / 2147483648.0f;
}

void Random::queueInt(int32_t value) {
    if (value < 0) value = 0;
    queue_.push_back(value);
}

void Random::queueUniform(double r) {
    if (!(r > 0)) r = 0;  // also catches NaN
    if (r >= 1.0) {
        queue_.push_back(2147483647);
        return;
    }
    // Inverts uniform(): 0.5 queues 1073741824, which divides back to 0.5.
    double v = std::floor(r * 2147483648.0);
    if (v > 2147483647.0) v = 2147483647.0;
    queue_.push_back(static_cast<int32_t>(v));
}

}  // namespace eng
