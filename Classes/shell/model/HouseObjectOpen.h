#pragma once
// One house of the open character (1 main house, 2 attack, 3 shop slots,
// 4 war-bag slots, 5 hit points): its name and description in the language
// set at opening, its level and the running upgrade. A plain record held by
// the house dictionary of the PlayerClass from one character start to the next.

#include <cstdint>
#include <string>

#include "shell/save/RecordTable.h"

struct HouseObjectOpen {
    static constexpr size_t kNameBytes = 44;
    static constexpr size_t kDesBytes = 199;

    int id = 0;
    std::string name;
    std::string des;
    int lv = 0;
    uint32_t timeup = 0;
    bool isup = false;
    int lc = 0;  // read from the file; no feature uses it

    // Field-by-field equality.
    bool operator==(const HouseObjectOpen&) const = default;
};
