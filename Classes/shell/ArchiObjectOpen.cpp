#include "shell/ArchiObjectOpen.h"

const RecordTable<ArchiObjectOpen>& ArchiObjectOpen::readFields() {
    using T = RecordTable<ArchiObjectOpen>;
#define I(n) T::integer(#n, &ArchiObjectOpen::n)
    static const T table{
        I(id), T::text("name", &ArchiObjectOpen::name, kNameBytes, "nameen"), I(star),
        T::flag("isok", &ArchiObjectOpen::isok), T::flag("isget", &ArchiObjectOpen::isget),
        I(it1), I(it2), I(itlv1), I(itlv2), I(itc1), I(itc2),
    };
#undef I
    return table;
}

const RecordTable<ArchiObjectOpen>& ArchiObjectOpen::backFields() {
    using T = RecordTable<ArchiObjectOpen>;
    static const T table{T::flag("isok", &ArchiObjectOpen::isok), T::flag("isget", &ArchiObjectOpen::isget)};
    return table;
}
