/*
 * Builds the attribute table for item catalogue records, whose name and description are read in
 * Vietnamese or English by the language given to read.
 */
#include "shell/ItemObjectOpen.h"

const RecordTable<ItemObjectOpen>& ItemObjectOpen::catalogFields() {
    using T = RecordTable<ItemObjectOpen>;
// No range is named here, so these integers get the default sat::kWhole.
#define I(n) T::integer(#n, &ItemObjectOpen::n)
    static const T table{
        I(id), I(type),
        T::text("name", &ItemObjectOpen::name, kNameBytes, "nameen"),
        T::text("des", &ItemObjectOpen::des, kDesBytes, "desen"),
        I(lvmin), I(lvmax), I(countshop), I(lvshop), T::flag("isshop", &ItemObjectOpen::isshop),
        I(pricem), T::flag("ismoney", &ItemObjectOpen::ismoney), I(pricesell),
        T::intFlag("isghep", &ItemObjectOpen::isghep),
    };
#undef I
    return table;
}
