#pragma once
// The data file "\belqorin5data.xml": the five save slots, one record each
// by "id" 1 to 5, read at launch into the save-slot list and written in
// place (the manuals and boss groups appended to a record that lacks them).
// A first run makes it from its template with the first-run values; a file
// of which no record is a save slot is damaged, and its rebuilt records mark
// the characters whose files exist as played. Stateless; its row is a constant.

#include "shell/model/CharObject.h"
#include "shell/save/RecordTable.h"
#include "shell/save/SavedFiles.h"

class SlotsFile {
public:
    // The row of the saved-file table.
    static const SavedFile kFile;
    // The record's attributes in file order: the first group as the
    // template holds it, then the manuals group and the boss group.
    static const RecordTable<CharObject>& fields();
    // Fills the save-slot list (emptied first, no character open); records
    // whose id is not a slot number 1..5 (or repeats one) are skipped. False
    // when the file was damaged.
    static bool read(SaveStore& store, PlayerClass& player);
    // Writes the save slots into their records by id; false when nothing could be written.
    static bool write(SaveStore& store, const PlayerClass& player);
};
