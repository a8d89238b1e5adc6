/*
 * Moves the owned heroes between the model and the open character's file through one field table,
 * with RecordFile doing the parsing, comparing and formatting. Both directions first ask the store
 * for the open slot, whose id picks the file.
 */
#include "shell/save/HeroFile.h"

#include "shell/model/PlayerClass.h"
#include "shell/save/RecordFile.h"
#include "shell/codes/SaveRequest.h"

const SavedFile HeroFile::kFile = {
    "hero", true, nullptr, SaveRequest::kHeroes, true, ReadAt::PlayedStart, &HeroFile::read, &HeroFile::write,
};

const RecordTable<HeroObject>& HeroFile::fields() {
    using T = RecordTable<HeroObject>;
// The member's name doubles as the attribute's name, so renaming a member in HeroObject would
// change the file format.
#define I(n) T::integer(#n, &HeroObject::n)
#define A(n) T::integer(#n, &HeroObject::n, sat::kAmount)
#define C(n) T::integer(#n, &HeroObject::n, sat::kScore)
#define L(n) T::integer(#n, &HeroObject::n, sat::kLevel)
#define S(n) T::integer(#n, &HeroObject::n, sat::kStat)
    // Reordering entries changes the order in which attributes are written. The table is static
    // because the job RecordFile::write hands to commit keeps its address after this call.
    static const T table{
        C(lc), I(id), I(idrd), I(status), L(star), L(upstar), A(upstarexp), L(lv), A(exp),
        S(upc1), S(upc2), S(upc3), S(upc4), S(upc5), S(upc6), S(upc7),
        S(upc8), S(upc9), S(upc10), S(upc11), S(upc12), S(upc13), S(upc14),
        I(it1), I(it2), I(it3), I(it4), I(it5), I(it6),
        I(skstatic1), I(skstatic2), I(skdynamic1), I(skdynamic2), I(skdynamic3), I(skdynamic4),
        L(skup1), L(skup2), L(skupd1), L(skupd2), L(skupd3), L(skupd4),
        A(skupexp1), A(skupexp2), A(skupdexp1), A(skupdexp2), A(skupdexp3), A(skupdexp4),
        L(skup1_equip), L(skup2_equip), L(skupd1_equip), L(skupd2_equip), L(skupd3_equip), L(skupd4_equip),
        S(tiemnang1), S(tiemnang2), S(tiemnang3), S(tiemnang4),
    };
#undef I
#undef A
#undef C
#undef L
#undef S
    return table;
}

bool HeroFile::read(SaveStore& store, PlayerClass& player) {
    const CharObject* c = store.openSlot(player, "hero file");
    // Without an open slot the && stops before c->id is used and the heroes stay untouched.
    return c && RecordFile<HeroObject>::read(store, store.pathOf(kFile, c->id), fields(), player.heroes);
}

bool HeroFile::write(SaveStore& store, const PlayerClass& player) {
    const CharObject* c = store.openSlot(player, "hero file");
    // With no slot there is no path to write to, so the save step is reported as failed through
    // the store.
    if (!c) return store.failInStep();
    return RecordFile<HeroObject>::write(store, store.pathOf(kFile, c->id), fields(), player.heroes);
}
