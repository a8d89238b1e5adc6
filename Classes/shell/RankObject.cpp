/*
 * Supplies the attribute tables of ranking records and counts a record's empty hero slots.
 * fileFields includes the id and so can make a whole record, while backFields leaves the id of an
 * existing one alone.
 */
#include "shell/RankObject.h"

// Id 0 marks an empty slot: heroes 4, 0, 7, 0, 0 give 3.
int RankObject::emptyHeroSlots() const {
    return (hero1 == 0) + (hero2 == 0) + (hero3 == 0) + (hero4 == 0) + (hero5 == 0);
}

const RecordTable<RankObject>& RankObject::fileFields() {
    using T = RecordTable<RankObject>;
#define I(n) T::integer(#n, &RankObject::n)
#define C(n) T::integer(#n, &RankObject::n, sat::kScore)
#define L(n) T::integer(#n, &RankObject::n, sat::kLevel)
    static const T table{
        I(id), T::text("name", &RankObject::name, kNameBytes), C(lc), L(lv), C(cup),
        I(hero1), I(hero2), I(hero3), I(hero4), I(hero5), T::time("timeupdate", &RankObject::timeupdate),
    };
    return table;
}

const RecordTable<RankObject>& RankObject::backFields() {
    using T = RecordTable<RankObject>;
    static const T table{
        T::text("name", &RankObject::name, kNameBytes), C(lc), L(lv), C(cup),
        I(hero1), I(hero2), I(hero3), I(hero4), I(hero5), T::time("timeupdate", &RankObject::timeupdate),
    };
#undef I
#undef C
#undef L
    return table;
}
