#pragma once
// The quest file "\belqorin5quest_<id>.xml": the open character's copy of
// the quest template, read into the quest dictionary at every start (made
// when missing) and written in place: each quest's "isok" and "isget" by
// "id"; its wording stays in both languages. Stateless; its row is a constant.

#include "shell/model/ArchiObjectOpen.h"
#include "shell/save/RecordTable.h"
#include "shell/save/SavedFiles.h"

class QuestFile {
public:
    // The row of the saved-file table.
    static const SavedFile kFile;
    // Every attribute of a quest record, its wording by language.
    static const RecordTable<ArchiObjectOpen>& fields();
    // What the writer sets in place: "isok" and "isget".
    static const RecordTable<ArchiObjectOpen>& owned();
    static bool read(SaveStore& store, PlayerClass& player);
    static bool write(SaveStore& store, const PlayerClass& player);
};
