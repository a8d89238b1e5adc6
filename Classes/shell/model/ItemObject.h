#pragma once
// One owned item or stack of like items: a copy of an item catalog entry
// named by `id`, told apart by its instance id `idrd`, with its wearer, its
// free and reserved units, its level, star, upgrade and stats. A plain record
// shared by the list that holds it (the store, the war bag or the battle
// item list).

#include "shell/save/RecordTable.h"

struct ItemObject {
    int id = 0;
    int idrd = 0;
    int hoid = 0;
    int status = 0;
    int count = 0;
    int reserved = 0;  // units lying in forge slots; folded into "count" in the item file
    int lc = 0;
    int star = 0;
    int lv = 0;
    int up = 0;
    int upc1 = 0, upc2 = 0, upc3 = 0, upc4 = 0, upc5 = 0, upc6 = 0, upc7 = 0;
    int upc8 = 0, upc9 = 0, upc10 = 0, upc11 = 0, upc12 = 0, upc13 = 0, upc14 = 0;
    int upcup1 = 0, upcup2 = 0, upcup3 = 0, upcup4 = 0, upcup5 = 0, upcup6 = 0, upcup7 = 0, upcup8 = 0;
    int upc15 = 0;
    int upcvl15 = 0;

    // Field-by-field equality.
    bool operator==(const ItemObject&) const = default;
};
