#pragma once
// The hero file "\belqorin5hero_<id>.xml": one record per owned hero of the
// open character, in the owned-hero list's order, every value an integer;
// read when a played character starts (a missing file is made empty) and
// rewritten from the list. Stateless; its row is a constant.

#include "shell/model/HeroObject.h"
#include "shell/save/RecordTable.h"
#include "shell/save/SavedFiles.h"

class HeroFile {
public:
    // The row of the saved-file table.
    static const SavedFile kFile;
    // The file's 57 attributes in file order.
    static const RecordTable<HeroObject>& fields();
    // Adds the file's heroes to the owned heroes; false when it was damaged.
    static bool read(SaveStore& store, PlayerClass& player);
    // Rewrites the file from the owned heroes; false when nothing could be written.
    static bool write(SaveStore& store, const PlayerClass& player);
};
