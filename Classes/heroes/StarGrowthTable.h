#pragma once
// The star growth table: for hero type 1 to 5 and star 1 to 7 the one stat
// among upc1..upc8 that reaching that star raises, and by how much. The
// star tab lists it, the star-up operation adds its cells, and through the
// hero's stats the battle fights with them. A fixed table; nothing owns it.

#include <array>

struct HeroObject;

class StarGrowthTable {
public:
    static constexpr int kTypes = 5;
    static constexpr int kStars = 7;

    // One star's gain: stat k (1..8) rises by amount; k 0 means no cell.
    struct Cell {
        int stat = 0;
        int amount = 0;
    };

    // The cell of a type and star; an empty cell outside types 1..5 or stars 1..7.
    static Cell cell(int type, int star);
    // Whether the type has a row at all.
    static bool hasRow(int type) { return type >= 1 && type <= kTypes; }
    // Adds the cell of that type and star to the hero's stat; false (nothing
    // changed) when there is no cell.
    static bool addStar(HeroObject& hero, int type, int star);
    // The hero's stat k (1..8) for reading and writing, or null outside 1..8.
    static int* stat(HeroObject& hero, int k);
};
