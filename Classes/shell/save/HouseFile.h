#pragma once
// The house file "\belqorin5house_<id>.xml": the open character's copy of
// the house template, made with house 1 at level 1, read into the house
// dictionary at every start and written in place: each house's "isup",
// "lv" and "timeup" by "id". Stateless; its row is a constant.

#include "shell/model/HouseObjectOpen.h"
#include "shell/save/RecordTable.h"
#include "shell/save/SavedFiles.h"

class HouseFile {
public:
    // The row of the saved-file table.
    static const SavedFile kFile;
    // Every attribute of a house record, its texts by language.
    static const RecordTable<HouseObjectOpen>& fields();
    // What the writer sets in place: "isup", "lv" and "timeup".
    static const RecordTable<HouseObjectOpen>& owned();
    static bool read(SaveStore& store, PlayerClass& player);
    static bool write(SaveStore& store, const PlayerClass& player);
};
