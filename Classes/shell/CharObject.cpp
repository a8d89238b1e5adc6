#include "shell/CharObject.h"

#include <algorithm>

int CharObject::medalTierOf(int cups) { return std::clamp(cups / kCupsPerTier + 1, 1, kTopMedalTier); }

const RecordTable<CharObject>& CharObject::dataFields() {
    using T = RecordTable<CharObject>;
#define I(n) T::integer(#n, &CharObject::n)
#define U(n) T::time(#n, &CharObject::n)
#define F(n) T::flag(#n, &CharObject::n)
    static const T table{
        I(id), F(iscreate), I(lc), I(thecup), T::text("name", &CharObject::name, kNameBytes),
        I(lv), I(exp), I(money), I(gold), I(hero1), I(hero2), I(hero3), I(hero4), I(hero5),
        I(vip), I(countnap), I(mayman), U(shoptime), U(timesummond1), U(timesummond2),
        I(vuotaiid), U(timebuysilver),
        F(isnap1), F(isnap2), F(isnap3), F(isnap4), F(isnap5), F(isnap6),
        F(isnappc1), F(isnappc2), F(isnappc3), F(isnappc4), F(isnappc5), F(isnappc6),
        F(isgiftcode), U(timevideo), U(timereceive), U(timeinvite), U(timeshare),
        F(isinvitefirst), F(issharefirst), I(boardid),
        // manuals group, marker "timebikip"
        I(bk1), I(bk2), I(bk3), I(bk4), I(bkexp), U(timebikip),
        // boss group, marker "isboss"
        F(isboss), I(bosshp), I(bosscount), U(timeboss),
    };
#undef I
#undef U
#undef F
    return table;
}
