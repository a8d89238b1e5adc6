/*
 * Maps the item catalog's attributes onto ItemObjectOpen members, in a table built at the first
 * call and shared by later ones. Level and amount members carry their own range, so a stored lvmin
 * of 20000 is held at 9999.
 */
#include "shell/model/ItemObjectOpen.h"

const RecordTable<ItemObjectOpen>& ItemObjectOpen::catalogFields() {
    using T = RecordTable<ItemObjectOpen>;
// The member's name doubles as the attribute's name, so renaming a member changes what is read.
#define I(n) T::integer(#n, &ItemObjectOpen::n)
#define A(n) T::integer(#n, &ItemObjectOpen::n, sat::kAmount)
#define L(n) T::integer(#n, &ItemObjectOpen::n, sat::kLevel)
    static const T table{
        I(id), I(type),
        T::text("name", &ItemObjectOpen::name, kNameBytes, "nameen"),
        T::text("des", &ItemObjectOpen::des, kDesBytes, "desen"),
        L(lvmin), L(lvmax), A(countshop), L(lvshop), T::flag("isshop", &ItemObjectOpen::isshop),
        A(pricem), T::flag("ismoney", &ItemObjectOpen::ismoney), A(pricesell),
        T::intFlag("isghep", &ItemObjectOpen::isghep),
    };
#undef I
#undef A
#undef L
    return table;
}
