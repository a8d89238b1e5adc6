#pragma once
// One hero of the hero catalog: id, name in the current language, grade,
// type 1 to 5 and seven bond partners. A plain record held by the hero
// catalog of the PlayerClass from one load of the data tables to the next.

#include <string>

#include "shell/save/RecordTable.h"

struct HeroObjectOpen {
    static constexpr size_t kNameBytes = 29;

    int id = 0;
    std::string name;
    int star = 0;
    int type = 0;
    int hero1 = 0, hero2 = 0, hero3 = 0, hero4 = 0, hero5 = 0, hero6 = 0, hero7 = 0;

    // Field-by-field equality.
    bool operator==(const HeroObjectOpen&) const = default;

    // The catalog attributes; "name" or "nameen" by language.
    static const RecordTable<HeroObjectOpen>& catalogFields();
};
