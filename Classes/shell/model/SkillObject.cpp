/*
 * Maps the skill catalog's attributes onto SkillObject members, in a table built at the first call
 * and shared by later ones. Each macro fixes the range its numbers are held to.
 */
#include "shell/model/SkillObject.h"

const RecordTable<SkillObject>& SkillObject::catalogFields() {
    using T = RecordTable<SkillObject>;
#define I(n) T::integer(#n, &SkillObject::n)
#define A(n) T::integer(#n, &SkillObject::n, sat::kAmount)
// Unlike the amounts, lc may be negative: a stored -50 stays -50 here, where mana would become 0.
#define C(n) T::integer(#n, &SkillObject::n, sat::kScore)
#define L(n) T::integer(#n, &SkillObject::n, sat::kLevel)
#define S(n) T::integer(#n, &SkillObject::n, sat::kStat)
    static const T table{
        I(id), I(type),
        T::text("name", &SkillObject::name, kNameBytes, "nameen"),
        T::text("des", &SkillObject::des, kDesBytes, "desen"),
        L(star), C(lc), S(upc1), S(upc2), S(upc3), S(upc4), S(upc5), A(mana), A(timer),
    };
#undef I
#undef A
#undef C
#undef L
#undef S
    return table;
}
