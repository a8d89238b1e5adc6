#pragma once
// The table of the save store's files: every kind of file the game keeps,
// one row each, in the order the close-the-character saves write them. A
// kind's row lives in the kind's own file (SettingsFile, SlotsFile,
// HeroFile, ...) beside its reader, its writer and its field table: its
// name in the writable directory, the data table it is made from, the code
// a popup reports to have it written, when the game reads it, whether it is
// written when the character is closed (leaving the city, or the root layer
// going with a character open). The save requests a scene routes, the
// operations of GameplayDelegate, the launch, the start of a character and
// the close-the-character saves all walk this table. Rows are constants;
// nothing owns them. A kind is named by its row (`HeroFile::kFile`).

#include <string>
#include <vector>

class PlayerClass;
class SaveStore;

// When the game reads a kind's file.
enum class ReadAt {
    Launch,          // at start, before the title
    PlayedStart,     // when a played character starts (a first start writes it instead)
    CharacterStart,  // every time a character starts
    Asked,           // by the code that needs it, with its own reader
};

struct SavedFile {
    const char* name;          // the kind's part of the file name
    bool perCharacter;         // "<name>_<character id>" rather than "<name>"
    const char* templateName;  // the data table the file is made from, or null
    int request;               // the SaveRequest code that writes it, or 0
    bool savedOnClose;         // written when the character is closed
    ReadAt readAt;
    // Fills the model from the file (making what it lacks); false when the
    // file was damaged and kept aside, or could not be made.
    bool (*read)(SaveStore& store, PlayerClass& player);
    // Writes the file from the model; false when nothing could be written.
    // Null: the game never writes the file whole.
    bool (*write)(SaveStore& store, const PlayerClass& player);

    // The file's save-store name, e.g. "\belqorin5hero_2.xml" (the id is
    // read only for per-character kinds).
    std::string fileName(int characterId = 0) const;
};

// A kind of saved file, as the game names it.
using SaveKind = const SavedFile&;

class SavedFiles {
public:
    // What every save-store name starts with.
    static constexpr const char* kNamePrefix = "\\belqorin5";

    // Every kind, in the order the close-the-character saves write them.
    static const std::vector<const SavedFile*>& all();
    // The row whose save request is the code, or null.
    static const SavedFile* byRequest(int code);
    // The name of a shared file, e.g. "\belqorin5cf.xml" for kind "cf".
    static std::string sharedName(const std::string& kind);
    // The name of a character's file, e.g. "\belqorin5hero_2.xml".
    static std::string characterName(const std::string& kind, int id);
};
