#include "shell/ItemObject.h"

const RecordTable<ItemObject>& ItemObject::fileFields() {
    using T = RecordTable<ItemObject>;
#define I(n) T::integer(#n, &ItemObject::n)
    static const T table{
        I(id), I(idrd), I(status), I(star), I(lc), I(lv), I(count), I(up), I(hoid),
        I(upc1), I(upc2), I(upc3), I(upc4), I(upc5), I(upc6), I(upc7),
        I(upc8), I(upc9), I(upc10), I(upc11), I(upc12), I(upc13), I(upc14),
        I(upc15), I(upcvl15),
        I(upcup1), I(upcup2), I(upcup3), I(upcup4), I(upcup5), I(upcup6), I(upcup7), I(upcup8),
    };
#undef I
    return table;
}
