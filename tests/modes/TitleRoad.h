#pragma once
// What the modes' scene tests share on the real city (citytest::World): the
// road from the title to the city with taps only (the toast: World::toast).

#include <string>

#include "support/CityWorld.h"

namespace modestest {

// Taps at a design point (800x480, y up) and lets a second pass.
inline void tapAndWait(eng::Harness& h, float x, float y) {
    h.tapAt({x, y});
    h.advance(1.0);
}

// Slot 1 made a character "Lan" of `level`, then the title's play and the
// slot's start tapped; the city or null.
inline city* startFromTitle(citytest::World& w, int level) {
    CharObject& slot = *w.model().slots.at(0);
    slot.iscreate = true;
    slot.name = "Lan";
    slot.lv = level;
    tapAndWait(w.harness(), 500, 190);  // the title: on to the character slots
    tapAndWait(w.harness(), 680, 50);   // start the first slot
    return w.scene();
}

}  // namespace modestest
