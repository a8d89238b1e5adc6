/*
 * Builds two shared field tables for a house record: the full one and a shorter one for its
 * upgrade state.
 */
#include "shell/HouseObjectOpen.h"

const RecordTable<HouseObjectOpen>& HouseObjectOpen::readFields() {
    using T = RecordTable<HouseObjectOpen>;
    static const T table{
        T::integer("id", &HouseObjectOpen::id),
        T::text("name", &HouseObjectOpen::name, kNameBytes, "nameen"),
        T::text("des", &HouseObjectOpen::des, kDesBytes, "desen"),
        T::integer("lv", &HouseObjectOpen::lv, sat::kLevel),
        T::time("timeup", &HouseObjectOpen::timeup),
        T::flag("isup", &HouseObjectOpen::isup),
        T::integer("lc", &HouseObjectOpen::lc, sat::kScore),
    };
    return table;
}

const RecordTable<HouseObjectOpen>& HouseObjectOpen::backFields() {
    using T = RecordTable<HouseObjectOpen>;
    // Leaves out id, name, des and lc, so work done through this table alone cannot reach those
    // members.
    static const T table{
        T::flag("isup", &HouseObjectOpen::isup),
        T::integer("lv", &HouseObjectOpen::lv, sat::kLevel),
        T::time("timeup", &HouseObjectOpen::timeup),
    };
    return table;
}
