#pragma once
// One status effect on a battle unit: its kind (the id of the support skill
// that set it), its uses left and where its icon stands over the unit. A
// plain value held in its unit's effect list; it lives until it is used up
// or cleansed.

struct EffectObject {
    int kind = 0;
    int uses = 0;
    // Icon position in the unit's coordinates ("skillicon%d.png", scale 0.4).
    float x = 0;
    float y = 0;

    // The icon x of the i-th of n icons laid out in one row centred on the
    // middle of an 80-wide unit, 30 apart.
    static float layoutX(int index, int count) {
        int first = (count % 2 == 1) ? 40 - 30 * (count / 2) : 55 - 30 * (count / 2);
        return static_cast<float>(first + 30 * index);
    }
};
