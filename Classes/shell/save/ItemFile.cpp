/*
 * Stores the open character's item stacks through RecordFile, one field table serving both
 * directions. Only the write passes each stack through folded, so units held in reserve are saved
 * as part of the count and come back as free ones.
 */
#include "shell/save/ItemFile.h"

#include "shell/model/PlayerClass.h"
#include "shell/save/RecordFile.h"
#include "shell/codes/SaveRequest.h"

const SavedFile ItemFile::kFile = {
    "item", true, nullptr, SaveRequest::kItems, true, ReadAt::PlayedStart, &ItemFile::read, &ItemFile::write,
};

const RecordTable<ItemObject>& ItemFile::fields() {
    using T = RecordTable<ItemObject>;
#define I(n) T::integer(#n, &ItemObject::n)
#define A(n) T::integer(#n, &ItemObject::n, sat::kAmount)
#define C(n) T::integer(#n, &ItemObject::n, sat::kScore)
#define L(n) T::integer(#n, &ItemObject::n, sat::kLevel)
#define S(n) T::integer(#n, &ItemObject::n, sat::kStat)
    // There is no entry for "reserved": the file has no place for it, which is why folded must run
    // before a record is written.
    static const T table{
        I(id), I(idrd), I(status), L(star), C(lc), L(lv), A(count), L(up), I(hoid),
        S(upc1), S(upc2), S(upc3), S(upc4), S(upc5), S(upc6), S(upc7),
        S(upc8), S(upc9), S(upc10), S(upc11), S(upc12), S(upc13), S(upc14),
        I(upc15), L(upcvl15),
        S(upcup1), S(upcup2), S(upcup3), S(upcup4), S(upcup5), S(upcup6), S(upcup7), S(upcup8),
    };
#undef I
#undef A
#undef C
#undef L
#undef S
    return table;
}

namespace {

// A stack as the item file holds it: its reserved units folded into "count"
// (counts are held far below the int range, so the sum always fits).
ItemObject folded(const ItemObject& item) {
    ItemObject out = item;
    // A stack with count 7 and reserved 3 is written as 10. The sum is made in 64 bits before the
    // clamp.
    out.count = sat::clamp(static_cast<long long>(item.count) + item.reserved);
    // Clearing this keeps RecordFile's comparison to the total: going from 7 and 3 to 8 and 2
    // gives the same copy, so the stored line is used again.
    out.reserved = 0;
    return out;
}

}  // namespace

bool ItemFile::read(SaveStore& store, PlayerClass& player) {
    const CharObject* c = store.openSlot(player, "item file");
    return c && RecordFile<ItemObject>::read(store, store.pathOf(kFile, c->id), fields(), player.store);
}

bool ItemFile::write(SaveStore& store, const PlayerClass& player) {
    const CharObject* c = store.openSlot(player, "item file");
    if (!c) return store.failInStep();
    return RecordFile<ItemObject>::write(store, store.pathOf(kFile, c->id), fields(), player.store, folded);
}
