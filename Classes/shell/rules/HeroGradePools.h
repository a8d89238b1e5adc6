#pragma once
// The hero catalog sorted by grade (the `star` of a catalog entry, 1 to 6):
// what the hero draws pick from. A draw, a hero card or a free draw may only
// be offered for grades that have at least one hero, so the catalog is
// checked once when it is loaded and the draws ask again before anything is
// paid. Stateless; every function is static.

#include <vector>

class PlayerClass;

class HeroGradePools {
public:
    static constexpr int kLowestGrade = 1, kHighestGrade = 6;
    // The item type of a hero card; its level names the grade it gives.
    static constexpr int kHeroCardType = 29;

    // The catalog ids of the heroes of a grade, in catalog order (empty
    // outside 1..6 or when the catalog has none).
    static std::vector<int> pool(const PlayerClass& player, int grade);
    // Whether the catalog has a hero of the grade.
    static bool hasGrade(const PlayerClass& player, int grade);
    // Logs every grade 1..6 without a hero and every hero-card level of the
    // item catalog without a hero of that grade; the grades found missing,
    // in increasing order.
    static std::vector<int> checkCatalog(const PlayerClass& player);
};
