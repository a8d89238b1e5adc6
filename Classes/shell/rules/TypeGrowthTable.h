#pragma once
// The hero-type growth table: for hero type 1 to 5 the amounts of upc1 to
// upc5 a hero gains per level. Hero levels, the manuals' bonuses and the
// generated enemies all read it from here. A fixed table; nothing owns it.

#include <array>

struct HeroObject;

class TypeGrowthTable {
public:
    static constexpr int kTypes = 5;
    using Row = std::array<int, 5>;

    // The per-level gains of upc1..upc5 for the type; all zero outside 1..5.
    static const Row& row(int type);
    // Adds the type's row `levels` times to the hero's upc1..upc5.
    static void addLevels(HeroObject& hero, int type, int levels);
};
