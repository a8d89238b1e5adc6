#pragma once
// The world file "\belqorin5world_<id>.xml": the open character's copy of
// the campaign template, read into the world list at every start (made when
// missing) and never written after the copy. Stateless; its row is a constant.

#include "shell/save/RecordTable.h"
#include "shell/save/SavedFiles.h"
#include "shell/model/WorldObject.h"

class WorldFile {
public:
    // The row of the saved-file table.
    static const SavedFile kFile;
    // The integer attributes of a world record, in file order ("__x" and
    // "__y", where the list shows the world, are read beside them).
    static const RecordTable<WorldObject>& fields();
    // Fills a record from one element of the file.
    static WorldObject fromXml(const pugi::xml_node& node);
    // Adds the file's worlds to the world list; false when it was damaged or could not be made.
    static bool read(SaveStore& store, PlayerClass& player);
};
