#pragma once
// The game's one stream of random numbers. Draws are consumed in call order;
// the same seed gives the same sequence. Tests may queue exact values, which
// come out before the seeded stream resumes. Owned by whoever runs the game
// (the application or a test) and handed to the game by reference; the
// engine itself never draws from it.

#include <cstdint>
#include <deque>
#include <random>

namespace eng {

class Random {
public:
    // A stream seeded with the given value.
    explicit Random(uint32_t seed = 1);

    // Restarts the seeded stream and forgets queued values.
    void seed(uint32_t seed);
    // A non-negative 31-bit integer, 0 .. 2^31 - 1.
    int32_t next31();
    // r = float(next31()) / 2^31 in single precision; exactly 1.0f for the
    // top 64 values of the 31-bit range.
    float uniform();

    // Queues one exact 31-bit value (clamped into range) for the next draw.
    void queueInt(int32_t value);
    // Queues a value whose uniform() is r: r in [0, 1], 1.0 maps to 2^31 - 1.
    void queueUniform(double r);
    // Number of queued values not drawn yet.
    size_t queued() const { return queue_.size(); }

private:
    std::mt19937 engine_;
    std::deque<int32_t> queue_;
};

}  // namespace eng
