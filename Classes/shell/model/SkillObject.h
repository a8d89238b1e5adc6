#pragma once
// One skill of the skill catalog: id, type (0 passive, 1 attack, 2 support),
// name and description in the current language, grade, combat-power value,
// five stat values, mana (unused in battle) and cooldown in seconds. A plain
// record held by the skill catalog of the PlayerClass from one load of the
// data tables to the next.

#include <string>

#include "shell/save/RecordTable.h"

struct SkillObject {
    static constexpr size_t kNameBytes = 49;
    static constexpr size_t kDesBytes = 199;

    int id = 0;
    int type = 0;
    std::string name;
    std::string des;
    int star = 0;
    int lc = 0;
    int upc1 = 0, upc2 = 0, upc3 = 0, upc4 = 0, upc5 = 0;
    int mana = 0;
    int timer = 0;

    // Field-by-field equality.
    bool operator==(const SkillObject&) const = default;

    // The catalog attributes; "name"/"des" or "nameen"/"desen" by language.
    static const RecordTable<SkillObject>& catalogFields();
};
