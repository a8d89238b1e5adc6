#pragma once
// The table of the save store's files: each kind of file the game keeps
// described once, with its name in the writable directory, the data table
// it is made from, the code a popup reports to have it written, whether the
// game writes it whole and whether it is written when the character is
// closed (leaving the city, or the root layer going with a character open).
// The save store binds each kind to its reader and writer; the save requests
// a scene routes, the operations of GameplayDelegate and the
// close-the-character saves all come from this table. A fixed table; nothing
// owns it.

#include <string>
#include <vector>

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
    bool writtenWhole;          // the save store writes it from the model (else never whole)
};

class SavedFiles {
public:
    // Template (data table) names; the save files add a leading backslash.
    static constexpr const char* kSettingsTemplate = "belqorin5cf.xml";
    static constexpr const char* kDataTemplate = "belqorin5data.xml";
    static constexpr const char* kQuestTemplate = "belqorin5quest.xml";
    static constexpr const char* kHouseTemplate = "belqorin5house.xml";
    static constexpr const char* kBoardTemplate = "belqorin5board.xml";
    static constexpr const char* kWorldTemplate = "belqorin5world.xml";
    // What every save-store name starts with.
    static constexpr const char* kNamePrefix = "\\belqorin5";

    // Every kind, in the order the close-the-character saves write them.
    static const std::vector<SavedFile>& all();
    // The row of a kind.
    static const SavedFile& of(SaveKind kind);
    // The row whose save request is the code, or null.
    static const SavedFile* byRequest(int code);
    // The file's save-store name, e.g. "\belqorin5hero_2.xml" (id is read only for per-character kinds).
    static std::string fileName(SaveKind kind, int characterId = 0);
    // The name of a shared file, e.g. "\belqorin5cf.xml" for kind "cf".
    static std::string sharedName(const std::string& kind);
    // The name of a character's file, e.g. "\belqorin5hero_2.xml".
    static std::string characterName(const std::string& kind, int id);
};
