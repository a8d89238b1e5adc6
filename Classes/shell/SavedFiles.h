#pragma once
// The table of the save store's files: each kind of file the game keeps
// described once, with its name in the writable directory, the data table
// it is made from, the code a popup reports to have it written, whether it
// is written when the character is closed (leaving the city, or the root
// layer going with a character open), and the save store's reader and
// writer for it. The save requests a scene routes, the operations of
// GameplayDelegate and the close-the-character saves all come from this
// table. A fixed table; nothing owns it.

#include <string>
#include <vector>

class PlayerClass;
class SaveStore;

enum class SaveKind {
    Settings,    // "\belqorin5cf.xml"
    Characters,  // "\belqorin5data.xml": the five save slots
    Heroes,      // "\belqorin5hero_<id>.xml"
    Items,       // "\belqorin5item_<id>.xml": the store
    WarBag,      // "\belqorin5iteminbag_<id>.xml"
    Quests,      // "\belqorin5quest_<id>.xml"
    Houses,      // "\belqorin5house_<id>.xml"
    Arena,       // "\belqorin5board_<id>.xml"
    Worlds,      // "\belqorin5world_<id>.xml": made from its template, never rewritten
    Ranking,     // "\belqorin5rank.xml": written by the ranking from its own document
};

struct SavedFile {
    SaveKind kind;
    const char* name;           // the kind's part of the file name
    bool perCharacter;          // "<name>_<character id>" rather than "<name>"
    const char* templateName;   // the data table the file is made from, or null
    int request;                // the SaveRequest code that writes it, or 0
    bool savedOnClose;          // written when the character is closed
    // Reads the open character's (or the shared) file into the model; false
    // when it was damaged or could not be made. Null: read elsewhere.
    bool (*read)(SaveStore& store, PlayerClass& player);
    // Writes the file from the model; false when nothing could be written.
    // Null: the game never writes it whole.
    bool (*write)(SaveStore& store, const PlayerClass& player);
};

class SavedFiles {
public:
    // Every kind, in the order the close-the-character saves write them.
    static const std::vector<SavedFile>& all();
    // The row of a kind.
    static const SavedFile& of(SaveKind kind);
    // The row whose save request is the code, or null.
    static const SavedFile* byRequest(int code);
    // The file's save-store name, e.g. "\belqorin5hero_2.xml" (id is read only for per-character kinds).
    static std::string fileName(SaveKind kind, int characterId = 0);
};
