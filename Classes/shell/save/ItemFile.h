#pragma once
// The item file "\belqorin5item_<id>.xml": one record per stack of the open
// character's store, in store order, every value an integer, "count"
// holding the free and the reserved units together (units lying in forge
// slots go back to the stack in the file); read when a played character
// starts (a missing file is made empty) and rewritten from the store. The
// war-bag file shares its attributes. Stateless; its row is a constant.

#include "shell/model/ItemObject.h"
#include "shell/save/RecordTable.h"
#include "shell/save/SavedFiles.h"

class ItemFile {
public:
    // The row of the saved-file table.
    static const SavedFile kFile;
    // The item and war-bag files' 33 attributes in file order; "count"
    // carries `count` alone (the item file's writer adds `reserved` itself).
    static const RecordTable<ItemObject>& fields();
    // Adds the file's stacks to the store; false when it was damaged.
    static bool read(SaveStore& store, PlayerClass& player);
    // Rewrites the file from the store; false when nothing could be written.
    static bool write(SaveStore& store, const PlayerClass& player);
};
