/*
 * Lists the hero record's fields, integers throughout, in one shared table built on the first
 * call.
 */
#include "shell/HeroObject.h"

const RecordTable<HeroObject>& HeroObject::fileFields() {
    using T = RecordTable<HeroObject>;
// No sat limit is passed, unlike CharObject's lv and exp, and the member's identifier serves as
// the field name, so renaming a member changes the table.
#define I(n) T::integer(#n, &HeroObject::n)
    static const T table{
        I(lc), I(id), I(idrd), I(status), I(star), I(upstar), I(upstarexp), I(lv), I(exp),
        I(upc1), I(upc2), I(upc3), I(upc4), I(upc5), I(upc6), I(upc7),
        I(upc8), I(upc9), I(upc10), I(upc11), I(upc12), I(upc13), I(upc14),
        I(it1), I(it2), I(it3), I(it4), I(it5), I(it6),
        I(skstatic1), I(skstatic2), I(skdynamic1), I(skdynamic2), I(skdynamic3), I(skdynamic4),
        I(skup1), I(skup2), I(skupd1), I(skupd2), I(skupd3), I(skupd4),
        I(skupexp1), I(skupexp2), I(skupdexp1), I(skupdexp2), I(skupdexp3), I(skupdexp4),
        I(skup1_equip), I(skup2_equip), I(skupd1_equip), I(skupd2_equip), I(skupd3_equip), I(skupd4_equip),
        I(tiemnang1), I(tiemnang2), I(tiemnang3), I(tiemnang4),
    };
#undef I
    return table;
}
