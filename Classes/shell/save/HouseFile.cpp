/*
 * Keeps the open character's houses in a copy of the house template through ProgressFile. A read
 * takes in the whole record, a write returns the three attributes that change in play, and both
 * hand over firstHouseBuilt in case the copy has yet to be made.
 */
#include "shell/save/HouseFile.h"

#include "shell/save/ProgressFile.h"
#include "shell/codes/SaveRequest.h"

const SavedFile HouseFile::kFile = {
    "house", true, "belqorin5house.xml", SaveRequest::kHouses, true, ReadAt::CharacterStart, &HouseFile::read,
    &HouseFile::write,
};

const RecordTable<HouseObjectOpen>& HouseFile::fields() {
    using T = RecordTable<HouseObjectOpen>;
    // The deferred read in ProgressFile holds a pointer to this table until the dictionary's first
    // use, so it has to be static.
    static const T table{
        T::integer("id", &HouseObjectOpen::id),
        T::text("name", &HouseObjectOpen::name, HouseObjectOpen::kNameBytes, "nameen"),
        T::text("des", &HouseObjectOpen::des, HouseObjectOpen::kDesBytes, "desen"),
        T::integer("lv", &HouseObjectOpen::lv, sat::kLevel),
        T::time("timeup", &HouseObjectOpen::timeup),
        T::flag("isup", &HouseObjectOpen::isup),
        T::integer("lc", &HouseObjectOpen::lc, sat::kScore),
    };
    return table;
}

const RecordTable<HouseObjectOpen>& HouseFile::owned() {
    using T = RecordTable<HouseObjectOpen>;
    static const T table{
        T::flag("isup", &HouseObjectOpen::isup),
        T::integer("lv", &HouseObjectOpen::lv, sat::kLevel),
        T::time("timeup", &HouseObjectOpen::timeup),
    };
    return table;
}

namespace {

// A character's first copy has its first house built.
void firstHouseBuilt(pugi::xml_document& doc) {
    for (pugi::xml_node a : doc.child("at").children("a")) {
        // A record without an "id" counts as 0 and is skipped like the other houses.
        if (a.attribute("id").as_int(0) != 1) continue;
        // A missing attribute tests false, so "lv" is appended first; otherwise set_value would
        // have nothing to set and house 1 would stay without a level.
        pugi::xml_attribute lv = a.attribute("lv");
        (lv ? lv : a.append_attribute("lv")).set_value(1);
    }
}

}  // namespace

bool HouseFile::read(SaveStore& store, PlayerClass& player) {
    return ProgressFile<HouseObjectOpen>::read(store, player, kFile, &PlayerClass::houses, fields(), firstHouseBuilt);
}

bool HouseFile::write(SaveStore& store, const PlayerClass& player) {
    // A write can also be what creates the copy, so it needs the same adjustment as a read.
    return ProgressFile<HouseObjectOpen>::write(store, player, kFile, &PlayerClass::houses, owned(), firstHouseBuilt);
}
