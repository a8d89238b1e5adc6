#pragma once
// The hero base-stat rule: the base values of upc1..upc8 by hero type 1 to
// 5 and the growth of upc1..upc5 and the combat power by the hero's star,
// each stat drawing its own random share. New owned heroes and generated
// enemies both start from it. A fixed table; nothing owns it.

#include <array>

#include "base/Random.h"

struct HeroObject;

class HeroBaseStats {
public:
    static constexpr int kTypes = 5;
    using Row = std::array<int, 8>;
    // The most a star adds to upc1..upc5 (times the draw); the combat power takes up to kPowerGrowth.
    static constexpr std::array<float, 5> kStarGrowth = {3, 3, 20, 2, 2};
    static constexpr float kPowerGrowth = 15;
    static constexpr int kBasePower = 100;

    // The base values upc1..upc8 of a type, or null outside 1..5.
    static const Row* row(int type);
    // Gives the hero the type's base values plus, for upc1..upc5 and the
    // combat power, draw × growth × star, one draw per stat in order; a type
    // outside 1..5 leaves the hero unchanged.
    static void roll(HeroObject& hero, int type, int star, eng::Random& random);
};
