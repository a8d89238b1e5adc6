#pragma once
// One quest of the open character: its wording in the language set when the
// character was opened, its grade, its two rewards and the done and claimed
// flags. A plain record held by the quest dictionary of the PlayerClass from
// one character start to the next.

#include <string>

#include "shell/save/RecordTable.h"

struct ArchiObjectOpen {
    static constexpr size_t kNameBytes = 44;

    int id = 0;
    std::string name;
    int star = 0;
    int it1 = 0, it2 = 0;
    int itlv1 = 0, itlv2 = 0;
    int itc1 = 0, itc2 = 0;
    bool isok = false;
    bool isget = false;

    // Field-by-field equality.
    bool operator==(const ArchiObjectOpen&) const = default;
};
