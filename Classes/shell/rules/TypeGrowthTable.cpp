/*
 * Looks up a hero type's five gains and adds them, times a level count, to the hero's stats.
 */
#include "shell/rules/TypeGrowthTable.h"

#include "shell/model/HeroObject.h"
#include "shell/model/Saturating.h"

namespace {

// Row 0 is what a type outside 1..5 gets.
constexpr TypeGrowthTable::Row kRows[TypeGrowthTable::kTypes + 1] = {
    {0, 0, 0, 0, 0}, {3, 0, 25, 3, 3}, {4, 3, 10, 1, 1}, {0, 4, 15, 1, 3}, {2, 2, 20, 3, 1}, {1, 4, 15, 2, 2},
};

}  // namespace

const TypeGrowthTable::Row& TypeGrowthTable::row(int type) {
    return kRows[(type >= 1 && type <= kTypes) ? type : 0];
}

void TypeGrowthTable::addLevels(HeroObject& hero, int type, int levels) {
    const Row& g = row(type);
    int* stats[5] = {&hero.upc1, &hero.upc2, &hero.upc3, &hero.upc4, &hero.upc5};
    // The 1LL makes the product 64-bit before sat::add gets it; 10 levels of type 2 add 40, 30,
    // 100, 10 and 10.
    for (int k = 0; k < 5; ++k) *stats[k] = sat::add(*stats[k], 1LL * g[k] * levels);
}
