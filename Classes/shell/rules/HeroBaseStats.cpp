/*
 * Holds the base stats per hero type and rolls a hero's starting stats and combat power from them,
 * the star and random draws.
 */
#include "shell/rules/HeroBaseStats.h"

#include "shell/model/HeroObject.h"
#include "shell/model/Saturating.h"

namespace {

constexpr HeroBaseStats::Row kRows[HeroBaseStats::kTypes] = {
    {20, 0, 500, 25, 25, 10, 10, 10},
    {15, 5, 150, 10, 10, 20, 20, 20},
    {0, 30, 250, 15, 15, 10, 10, 20},
    {10, 20, 400, 15, 15, 10, 10, 10},
    {15, 15, 350, 20, 20, 10, 10, 10},
};

}  // namespace

const HeroBaseStats::Row* HeroBaseStats::row(int type) {
    return (type >= 1 && type <= kTypes) ? &kRows[type - 1] : nullptr;
}

void HeroBaseStats::roll(HeroObject& hero, int type, int star, eng::Random& random) {
    const Row* base = row(type);
    // An unknown type leaves before any draw, so the random stream stays where it was.
    if (!base) return;
    int* stats[5] = {&hero.upc1, &hero.upc2, &hero.upc3, &hero.upc4, &hero.upc5};
    hero.lc = kBasePower;
    for (int k = 0; k < 5; ++k) *stats[k] = (*base)[k];
    const float s = static_cast<float>(star);
    for (int k = 0; k < 5; ++k) {
        // One draw feeds both the stat and the combat power: type 1 at star 4 with r = 0.5 on the
        // first pass gives upc1 20 + 6 = 26 and lc 100 + 30 = 130.
        const float r = random.uniform();
        // A huge catalog star must not overflow the conversion.
        hero.lc = sat::fromReal(static_cast<float>(hero.lc) + (r * kPowerGrowth) * s);
        *stats[k] = sat::fromReal(static_cast<float>(*stats[k]) + (r * kStarGrowth[k]) * s);
    }
    hero.upc6 = (*base)[5];
    hero.upc7 = (*base)[6];
    hero.upc8 = (*base)[7];
}
