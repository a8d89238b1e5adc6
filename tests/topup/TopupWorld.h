#pragma once
// The top-up tests' world: the city world of the city tests with a
// character opened at chosen top-up values, and small readers of what the
// player sees (a popup by its tag, a label's text; the toast is World::toast).

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "scene/Label.h"
#include "support/CityWorld.h"
#include "topup/InterfaceJNI.h"

namespace topuptest {

using citytest::Character;
using citytest::World;
using citytest::labelText;

// The top-up fields a test's character starts with.
struct TopUp {
    int money = 0, gold = 0, countnap = 0, vip = 0, lv = 1;
    bool doubles = true;  // every isnap and isnappc flag
    uint32_t timebuysilver = 0;
};

// Opens slot 1 with the values; the city, or null.
inline city* openWith(World& w, const TopUp& t) {
    Character ch;
    ch.money = t.money;
    ch.gold = t.gold;
    ch.lv = t.lv;
    CharObject& slot = *w.model().slots.at(0);
    slot.countnap = t.countnap;
    slot.vip = t.vip;
    slot.timebuysilver = t.timebuysilver;
    for (bool* f : {&slot.isnap1, &slot.isnap2, &slot.isnap3, &slot.isnap4, &slot.isnap5, &slot.isnap6, &slot.isnappc1,
                    &slot.isnappc2, &slot.isnappc3, &slot.isnappc4, &slot.isnappc5, &slot.isnappc6})
        *f = t.doubles;
    return w.open(ch);
}

// The platform part's report of a finished purchase, from a thread of its own.
inline void purchaseReported(int package) {
    std::thread t([package] { InterfaceJNI::addBuyCppFunction(package); });
    t.join();
}

// A text of the game's text table in the character's language.
inline std::string text(World& w, int id) { return w.root().getText(id); }

}  // namespace topuptest

namespace topuptest {

// Whether a label somewhere under the node shows exactly that text.
inline bool shows(const eng::Node* node, const std::string& text) {
    if (!node) return false;
    if (auto* l = dynamic_cast<const eng::Label*>(node); l && l->getString() == text) return true;
    for (const auto& child : node->children())
        if (shows(child.get(), text)) return true;
    return false;
}

// The message dialog the city shows, or null.
inline eng::Node* dialog(city& c) { return c.getChildByTag(city::kDialogTag); }

// The units of a catalog item the character owns (every level).
inline int owned(PlayerClass& m, int itemId) {
    int n = 0;
    for (const auto& item : m.store)
        if (item && item->id == itemId) n += item->count;
    return n;
}

}  // namespace topuptest
