#pragma once
// One item of the item catalog: id, ItemType, name and description in the
// current language, level range, the shop's working stock fields, price and
// its currency, selling price and merge flag. A plain record held by the
// item catalog of the PlayerClass from one load of the data tables to the
// next; only the three shop fields change in between.

#include <string>

#include "shell/save/RecordTable.h"

struct ItemObjectOpen {
    static constexpr size_t kNameBytes = 44;
    static constexpr size_t kDesBytes = 199;

    int id = 0;
    int type = 0;
    std::string name;
    std::string des;
    int lvmin = 0;
    int lvmax = 0;
    int countshop = 0;
    int lvshop = 0;
    bool isshop = false;
    int pricem = 0;
    bool ismoney = false;
    int pricesell = 0;
    bool isghep = false;

    // Field-by-field equality.
    bool operator==(const ItemObjectOpen&) const = default;

    // The catalog attributes; "name"/"des" or "nameen"/"desen" by language.
    static const RecordTable<ItemObjectOpen>& catalogFields();
};
