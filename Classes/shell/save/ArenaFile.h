#pragma once
// The arena file "\belqorin5board_<id>.xml": the open character's copy of
// the arena template (24 entrants), read into the entrant dictionary at
// every start (made when missing) and written in place: every attribute
// but "id", by "id". Stateless; its row is a constant.

#include "shell/model/BoardObjectOpen.h"
#include "shell/save/RecordTable.h"
#include "shell/save/SavedFiles.h"

class ArenaFile {
public:
    // The row of the saved-file table.
    static const SavedFile kFile;
    // Every attribute of an entrant, "id" first.
    static const RecordTable<BoardObjectOpen>& fields();
    // What the writer sets in place: everything but "id".
    static const RecordTable<BoardObjectOpen>& owned();
    static bool read(SaveStore& store, PlayerClass& player);
    static bool write(SaveStore& store, const PlayerClass& player);
};
