#pragma once
// The war-bag file "\belqorin5iteminbag_<id>.xml": the open character's war
// bag, one record per stack in war-bag order, with the item file's
// attributes ("count" alone). Read once per character start by the war-bag
// popup (a missing file is made empty), which sets the war-bag loaded flag;
// rewritten from the war bag only once it was loaded. Stateless; its row is
// a constant.

#include "shell/save/SavedFiles.h"

class WarBagFile {
public:
    // The row of the saved-file table.
    static const SavedFile kFile;
    // Reads the file into the war bag once per character start and sets the
    // loaded flag; false when it was damaged.
    static bool read(SaveStore& store, PlayerClass& player);
    // Rewrites the file from the war bag once it was loaded (before that
    // there is nothing to write, which succeeds); false when nothing could be written.
    static bool write(SaveStore& store, const PlayerClass& player);
};
