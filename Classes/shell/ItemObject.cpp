/*
 * Builds the attribute table by which item records are read from and written to XML. The macros
 * take the attribute name from the member's own name, so renaming a member also changes the file
 * format.
 */
#include "shell/ItemObject.h"

const RecordTable<ItemObject>& ItemObject::fileFields() {
    using T = RecordTable<ItemObject>;
#define I(n) T::integer(#n, &ItemObject::n)
#define A(n) T::integer(#n, &ItemObject::n, sat::kAmount)
#define C(n) T::integer(#n, &ItemObject::n, sat::kScore)
#define L(n) T::integer(#n, &ItemObject::n, sat::kLevel)
#define S(n) T::integer(#n, &ItemObject::n, sat::kStat)
    // A newly written record gets its attributes in this order.
    static const T table{
        I(id), I(idrd), I(status), L(star), C(lc), L(lv), A(count), L(up), I(hoid),
        S(upc1), S(upc2), S(upc3), S(upc4), S(upc5), S(upc6), S(upc7),
        S(upc8), S(upc9), S(upc10), S(upc11), S(upc12), S(upc13), S(upc14),
        I(upc15), L(upcvl15),
        S(upcup1), S(upcup2), S(upcup3), S(upcup4), S(upcup5), S(upcup6), S(upcup7), S(upcup8),
    };
#undef I
#undef A
#undef C
#undef L
#undef S
    return table;
}
