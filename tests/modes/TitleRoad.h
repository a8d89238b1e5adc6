#pragma once
// What the modes' scene tests share on the real city (citytest::World): the
// road from the title to the city with taps only, and the toast now shown.

#include <string>

#include "scene/Label.h"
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

// The text of the toast now shown, or "".
inline std::string toast(citytest::World& w) {
    eng::Node* panel = w.root().getChildByTag(GameControl::kToastTag);
    auto* text = panel ? dynamic_cast<eng::Label*>(panel->getChildByTag(GameControl::kToastTag)) : nullptr;
    return text ? text->getString() : "";
}

}  // namespace modestest
