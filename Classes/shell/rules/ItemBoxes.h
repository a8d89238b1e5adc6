#pragma once
// What a box of each box ItemType holds: the range of ItemTypes its item
// is drawn from, whether the item takes the box's own level, and how many
// units it gives. One table for the box's information popup (which shows
// the contents) and for opening a box. Stateless; every function is static.

class ItemBoxes {
public:
    // The contents of one box type.
    struct Content {
        int typeLo = 0;        // lowest ItemType of the candidates
        int typeHi = 0;        // highest ItemType of the candidates
        bool ownLevel = false; // the item takes the box's level (a box level 0 still draws one)
        int countSpan = 1;     // units given: 1 + int(countSpan · u), one draw; 1 without a draw
    };

    // The contents of a box type; false for a type that holds nothing
    // (every type but 21 to 28 and 30, the hero card 29 included).
    static bool content(int boxType, Content& out);
};
