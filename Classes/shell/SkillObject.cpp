/*
 * Ties each skill attribute to its record field in one table, built on the first call and then
 * shared.
 */
#include "shell/SkillObject.h"

const RecordTable<SkillObject>& SkillObject::catalogFields() {
    using T = RecordTable<SkillObject>;
// One token gives both attribute name and field, so renaming a field changes the attribute asked
// for.
#define I(n) T::integer(#n, &SkillObject::n)
    static const T table{
        I(id), I(type),
        T::text("name", &SkillObject::name, kNameBytes, "nameen"),
        T::text("des", &SkillObject::des, kDesBytes, "desen"),
        I(star), I(lc), I(upc1), I(upc2), I(upc3), I(upc4), I(upc5), I(mana), I(timer),
    };
#undef I
    return table;
}
