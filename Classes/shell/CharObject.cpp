/*
 * Turns a cup count into a medal tier and lists the character's fields in one shared table, built
 * on first use.
 */
#include "shell/CharObject.h"

#include <algorithm>

// Integer division opens a new tier at each multiple of kCupsPerTier: one cup less than
// kCupsPerTier is still tier 1, and exactly kCupsPerTier computes tier 2. The clamp holds negative
// counts at tier 1 and large ones at kTopMedalTier.
int CharObject::medalTierOf(int cups) { return std::clamp(cups / kCupsPerTier + 1, 1, kTopMedalTier); }

const RecordTable<CharObject>& CharObject::dataFields() {
    using T = RecordTable<CharObject>;
#define I(n) T::integer(#n, &CharObject::n)
#define A(n) T::integer(#n, &CharObject::n, sat::kAmount)
#define C(n) T::integer(#n, &CharObject::n, sat::kScore)
#define L(n) T::integer(#n, &CharObject::n, sat::kLevel)
#define P(n) T::integer(#n, &CharObject::n, sat::kPercent)
#define U(n) T::time(#n, &CharObject::n)
#define F(n) T::flag(#n, &CharObject::n)
    static const T table{
        I(id), F(iscreate), C(lc), C(thecup), T::text("name", &CharObject::name, kNameBytes),
        L(lv), A(exp), A(money), A(gold), I(hero1), I(hero2), I(hero3), I(hero4), I(hero5),
        L(vip), A(countnap), P(mayman), U(shoptime), U(timesummond1), U(timesummond2),
        L(vuotaiid), U(timebuysilver),
        F(isnap1), F(isnap2), F(isnap3), F(isnap4), F(isnap5), F(isnap6),
        F(isnappc1), F(isnappc2), F(isnappc3), F(isnappc4), F(isnappc5), F(isnappc6),
        F(isgiftcode), U(timevideo), U(timereceive), U(timeinvite), U(timeshare),
        F(isinvitefirst), F(issharefirst), L(boardid),
        // manuals group, marker "timebikip"
        L(bk1), L(bk2), L(bk3), L(bk4), A(bkexp), U(timebikip),
        // boss group, marker "isboss"
        F(isboss), C(bosshp), A(bosscount), U(timeboss),
    };
#undef I
#undef A
#undef C
#undef L
#undef P
#undef U
#undef F
    return table;
}
