/*
 * Looks up a star's gain by type and star and adds it to the hero through a pointer to the
 * matching stat.
 */
#include "heroes/StarGrowthTable.h"

#include "shell/model/HeroObject.h"

namespace {

using Cell = StarGrowthTable::Cell;

// Rows are types and columns are stars, both counted from 1 outside: type 2, star 7 is {1, 40}, so
// upc1 rises by 40.
constexpr Cell kRows[StarGrowthTable::kTypes][StarGrowthTable::kStars] = {
    {{3, 200}, {4, 10}, {5, 10}, {3, 300}, {4, 15}, {5, 15}, {3, 400}},
    {{8, 10}, {5, 10}, {7, 10}, {6, 10}, {3, 200}, {7, 15}, {1, 40}},
    {{5, 15}, {2, 20}, {3, 200}, {6, 10}, {7, 10}, {8, 5}, {2, 30}},
    {{3, 200}, {4, 15}, {5, 15}, {2, 30}, {6, 10}, {8, 10}, {3, 500}},
    {{1, 15}, {2, 15}, {3, 300}, {4, 15}, {5, 30}, {1, 20}, {2, 20}},
};

}  // namespace

StarGrowthTable::Cell StarGrowthTable::cell(int type, int star) {
    // The empty cell has stat 0, which stat() turns into null, and so addStar changes nothing.
    if (!hasRow(type) || star < 1 || star > kStars) return {};
    return kRows[type - 1][star - 1];
}

int* StarGrowthTable::stat(HeroObject& hero, int k) {
    int* stats[8] = {&hero.upc1, &hero.upc2, &hero.upc3, &hero.upc4, &hero.upc5, &hero.upc6, &hero.upc7, &hero.upc8};
    return k >= 1 && k <= 8 ? stats[k - 1] : nullptr;
}

bool StarGrowthTable::addStar(HeroObject& hero, int type, int star) {
    const Cell c = cell(type, star);
    int* target = stat(hero, c.stat);
    if (!target) return false;
    *target += c.amount;
    return true;
}
