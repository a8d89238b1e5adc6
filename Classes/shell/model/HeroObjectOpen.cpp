/*
 * Ties hero catalog attributes to record fields in one table, built on the first call and shared
 * by later ones.
 */
#include "shell/model/HeroObjectOpen.h"

const RecordTable<HeroObjectOpen>& HeroObjectOpen::catalogFields() {
    using T = RecordTable<HeroObjectOpen>;
#define I(n) T::integer(#n, &HeroObjectOpen::n)
// Unlike I, this passes sat::kLevel as well; here only star uses it.
#define L(n) T::integer(#n, &HeroObjectOpen::n, sat::kLevel)
    static const T table{
        I(id), T::text("name", &HeroObjectOpen::name, kNameBytes, "nameen"), L(star), I(type),
        I(hero1), I(hero2), I(hero3), I(hero4), I(hero5), I(hero6), I(hero7),
    };
#undef I
#undef L
    return table;
}
