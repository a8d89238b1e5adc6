/*
 * Builds two field tables for one record type: the full one, and a short one with just the isok
 * and isget flags.
 */
#include "shell/ArchiObjectOpen.h"

const RecordTable<ArchiObjectOpen>& ArchiObjectOpen::readFields() {
    using T = RecordTable<ArchiObjectOpen>;
// The member's identifier doubles as the field name, so renaming a member also changes the name in
// the table.
#define I(n) T::integer(#n, &ArchiObjectOpen::n)
#define A(n) T::integer(#n, &ArchiObjectOpen::n, sat::kAmount)
#define L(n) T::integer(#n, &ArchiObjectOpen::n, sat::kLevel)
    static const T table{
        I(id), T::text("name", &ArchiObjectOpen::name, kNameBytes, "nameen"), L(star),
        T::flag("isok", &ArchiObjectOpen::isok), T::flag("isget", &ArchiObjectOpen::isget),
        I(it1), I(it2), L(itlv1), L(itlv2), A(itc1), A(itc2),
    };
#undef I
#undef A
#undef L
    return table;
}

const RecordTable<ArchiObjectOpen>& ArchiObjectOpen::backFields() {
    using T = RecordTable<ArchiObjectOpen>;
    static const T table{T::flag("isok", &ArchiObjectOpen::isok), T::flag("isget", &ArchiObjectOpen::isget)};
    return table;
}
