#pragma once
// The settings file "\belqorin5cf.xml": the player's four settings and the
// ads-removal flag, one attribute each in every record (the template has
// one), read at launch into the PlayerClass and written in place. Made from
// its template when missing; a file without a record is damaged, since the
// settings could never be stored in it. Stateless; its row is a constant.

#include "shell/model/PlayerClass.h"
#include "shell/save/RecordTable.h"
#include "shell/save/SavedFiles.h"

class SettingsFile {
public:
    // The row of the saved-file table.
    static const SavedFile kFile;
    // The settings' attributes: "auto", "sound", "soundeff" (flags),
    // "languge" (1 or 0, read as a flag) and "noads" (flag).
    static const RecordTable<PlayerClass>& fields();
    // Reads the settings into the player; a missing or damaged file is made
    // from the template (default settings when that cannot be read). False
    // when the file was damaged.
    static bool read(SaveStore& store, PlayerClass& player);
    // Writes the settings into every record; false when nothing could be written.
    static bool write(SaveStore& store, const PlayerClass& player);
};
