#pragma once
// The save store: every XML file of the writable directory that holds the
// player's progress. It reads the settings and the five save slots at start
// (making them from their templates on a first run), reads and makes the
// open character's files, and writes each file the way the game saves it:
// in place (settings, data, quest, house, arena, ranking files: matched
// records get the owned attributes, a missing attribute is appended) or by
// rewrite (hero, item and war-bag files). The kinds of file, their names
// and templates, and which are saved when a character closes are listed
// once, in SavedFiles. Every write goes through one commit step and is
// atomic; a write that fails leaves the previous file as it was and returns
// false. Writes start from the document the store last read or wrote
// (never a re-read of the file it replaces) and are handed to one writer,
// at once on this thread or by a writer thread that keeps their order and
// is flushed by the end of the store. The saves of one step of the game (a
// battle result, a purchase, leaving the city) made inside a Step are
// written all or nothing: a journal names the step's finished temporary
// files, and the next start finishes a step a kill cut short. A damaged file (one that does not parse, is not of the record
// form, or of whose records none can be used) is kept aside and rebuilt,
// never written over. File names begin with one backslash inside the
// writable directory. Owned by the root
// layer for the whole run; it keeps no game state, only the list of files
// it had to keep aside so the screens can tell the player.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "base/FileSystem.h"
#include "base/WriteQueue.h"
#include "shell/PlayerClass.h"
#include "shell/SaveFile.h"
#include "shell/SavedFiles.h"

class SaveStore {
public:
    // Template (data table) names; the save files add a leading backslash.
    static constexpr const char* kSettingsTemplate = SavedFiles::kSettingsTemplate;
    static constexpr const char* kDataTemplate = SavedFiles::kDataTemplate;
    static constexpr const char* kQuestTemplate = SavedFiles::kQuestTemplate;
    static constexpr const char* kHouseTemplate = SavedFiles::kHouseTemplate;
    static constexpr const char* kBoardTemplate = SavedFiles::kBoardTemplate;
    static constexpr const char* kWorldTemplate = SavedFiles::kWorldTemplate;
    // The start of every save-store name in the writable directory.
    static constexpr const char* kNamePrefix = SavedFiles::kNamePrefix;
    static constexpr int kSlotCount = 5;
    static constexpr int kRankRows = 30;
    // The journal of a step's files, in the writable directory.
    static constexpr const char* kJournalName = "\\belqorin5journal";

    // How the files reach the disk.
    enum class Writing {
        Immediate,   // on the caller's thread, before the save returns
        Background,  // by the store's writer thread, in order
    };

    // A store on the given file system (asset root and writable directory).
    explicit SaveStore(eng::FileSystem& fs, Writing writing = Writing::Immediate);
    // Waits until every file handed to the writer is on disk.
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    // One step of the game whose saves are written all or nothing: every
    // save made on the store while a step is open (steps nest) joins it, and
    // the outermost step hands its files to the writer as one batch when it
    // ends. A save that cannot be made inside the step fails the whole step:
    // none of its files is written. Lives on the stack of the step's code.
    class Step {
    public:
        explicit Step(SaveStore& store) : store_(&store) { store.beginStep(); }
        ~Step() { end(); }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;
        // Ends the step now (once); the answer of endStep.
        bool end() {
            SaveStore* s = store_;
            store_ = nullptr;
            return s ? s->endStep() : true;
        }

    private:
        SaveStore* store_;
    };
    // Opens a step (see Step).
    void beginStep();
    // Closes a step; the outermost writes (or hands over) its files. False
    // when one of its saves failed or, written at once, its write did.
    bool endStep();
    // Whether a step is open.
    bool inStep() const { return stepDepth_ > 0; }
    // Waits until every file handed to the writer so far is on disk (or failed).
    void flush();
    // Whether a writer thread writes the files.
    bool writesInBackground() const { return writer_->threaded(); }
    // Batches the writer thread could not write since the last call (their
    // files are as before; the model still holds what they carried).
    int takeBackgroundFailures() { return backgroundFailures_.exchange(0); }

    // The name of a shared file, e.g. "\belqorin5cf.xml" for kind "cf".
    static std::string fileName(const std::string& kind);
    // The name of a character's file, e.g. "\belqorin5hero_2.xml".
    static std::string characterFileName(const std::string& kind, int id);
    // The full path of a save-store name in the writable directory.
    std::string pathOf(const std::string& name) const { return fs_.writablePathFor(name); }

    // Start-up: removes what interrupted saves left behind, reads the
    // settings and the save slots (making both files on a first run), then
    // loads the text table and the catalogs.
    void iniPlayer(PlayerClass& player);
    // Reads the settings file into the player, making it from its template when missing.
    void readSettings(PlayerClass& player);
    // Fills the save-slot list from the data file, making it from its
    // template with the first-run values when missing; records whose id is
    // not a slot number 1..5 (or repeats one) are skipped, and a file without
    // one usable record is kept aside and made again. A slot read as never
    // played whose hero or item file holds records keeps its character: its
    // flag is mended (the file as it was kept aside) and the slot listed as kept.
    void readSlots(PlayerClass& player);

    // Writes the file of a kind from the model (the kind's writer); false
    // when it could not be written (the previous file is unchanged).
    bool save(SaveKind kind, const PlayerClass& player);
    // Writes every kind that is saved when the character closes; false when one failed.
    bool saveOnClose(const PlayerClass& player);

    // The writers of the table; each returns false when nothing could be written.
    // Writes the four settings into every record of the settings file.
    bool saveConfig(const PlayerClass& player);
    // Writes the save slots into the data file, record by record by id.
    bool saveData(const PlayerClass::List<CharObject>& slots);
    // Rewrites the open character's hero file from the owned heroes.
    bool saveHeroOpen(const PlayerClass& player);
    // Rewrites the open character's item file from the store (count + reserved).
    bool saveItemOpen(const PlayerClass& player);
    // Rewrites the war-bag file (count alone), only once the war bag was
    // loaded (before that there is nothing to write, which succeeds).
    bool saveItemIn(const PlayerClass& player);
    // Writes each quest's "isok" and "isget" into the quest file by id.
    bool saveArchiOpen(const PlayerClass& player);
    // Writes each house's "isup", "lv" and "timeup" into the house file by id.
    bool saveHouseOpen(const PlayerClass& player);
    // Writes every entrant's fields but "id" into the arena file by id.
    bool saveBoardOpen(const PlayerClass& player);
    // Writes a ranking list into the ranking file, each row by its id.
    bool saveRank(const PlayerClass::List<RankObject>& ranking);

    // The readers of the table for the open character's files; each is
    // false when its file was damaged or could not be made.
    // The hero file into the owned heroes (a missing file is made empty).
    bool readHeroes(PlayerClass& player);
    // The item file into the store (a missing file is made empty).
    bool readItems(PlayerClass& player);
    // The quest, house, arena and world files, each made from its template
    // when missing (the house copy with house 1 at level 1).
    bool readQuests(PlayerClass& player);
    bool readHouses(PlayerClass& player);
    bool readArena(PlayerClass& player);
    bool readWorlds(PlayerClass& player);
    // The hero and item files; false when one was damaged.
    bool readOwnedFiles(PlayerClass& player);
    // The quest, house, arena and world files; false when one was damaged or could not be made.
    bool readProgressFiles(PlayerClass& player);
    // Reads the war-bag file once per character start (a missing file is
    // made empty) and sets the war-bag loaded flag.
    void loadItemIn(PlayerClass& player);
    // Before a character's first start writes its hero and item files: an
    // existing one holding records (or damaged) is renamed aside
    // ("<path>.replaced") and listed as kept aside, so no played character's
    // file is ever written over unseen. How many were kept.
    int keepAsideBeforeFirstStart(int slotId);

    // The ranking file's document: read when present (Status::Ok), else
    // thirty blank rows with ids 1..30 (Status::Missing). Corrupt: the file
    // was kept aside and doc is empty.
    SaveFile::Status loadRankDocument(pugi::xml_document& doc);
    // Writes the ranking document back; false on failure.
    bool saveRankDocument(const pugi::xml_document& doc);

    // The save files kept aside as damaged since the last clear, by path.
    const std::vector<std::string>& keptAside() const { return keptAside_; }
    // The save slots whose record was rebuilt while their hero and item
    // files were kept, since the last clear.
    const std::vector<int>& keptCharacters() const { return keptCharacters_; }
    // Forgets both lists (after the player was told).
    void clearKeptAside() {
        keptAside_.clear();
        keptCharacters_.clear();
    }

private:
    enum class Opened { Ok, Made, Failed };
    // Reads a file from disk (after the writer has finished with it) and
    // remembers its document when whole.
    SaveFile::LoadResult load(const std::string& path, pugi::xml_document& doc);
    // The document a writer starts from: a copy of the one last read or
    // written, else the file read as load does.
    SaveFile::LoadResult loadForWrite(const std::string& path, pugi::xml_document& doc);
    // A copy of the remembered document of the path; false when there is none.
    bool recalled(const std::string& path, pugi::xml_document& doc) const;
    // Remembers (a copy of) the document as the path's content.
    void remember(const std::string& path, const pugi::xml_document& doc);
    // Forgets the path's document (the file was moved aside).
    void forget(const std::string& path) { docs_.erase(path); }
    // Waits for the writer when it still holds a write of the path.
    void waitForWriter(const std::string& path);
    // A save that could not be made: inside a step, the step writes nothing. False.
    bool failInStep();
    // The one write step of the save store: the bytes go to the path
    // atomically, joining the open step when there is one.
    bool commit(const std::string& path, std::string bytes);
    bool commit(const std::string& path, const pugi::xml_document& doc);
    // The open character when it holds a save slot, else null (logged).
    const CharObject* openSlot(const PlayerClass& player) const;
    // Reads a per-character file made from its template and fills the model from it.
    bool readFromTemplate(SaveKind kind, PlayerClass& player, const std::function<void(const pugi::xml_document&)>& fill);
    // Reads a per-character progress file, or copies its template first.
    Opened openFromTemplate(const std::string& path, const char* tmpl, bool houseCopy, pugi::xml_document& doc);
    // Reads the file for a rewrite: a damaged file is kept aside first;
    // false when it could not be, so nothing may be written.
    bool prepareRewrite(const std::string& path, pugi::xml_document& doc);
    // Keeps a readable but unusable file aside (logged, listed); the aside
    // path, or empty when it could not be moved.
    std::string keepAsideDamaged(const std::string& path, const char* why);
    // Writes a file of no records (a root "at" alone); false when it could not be written.
    bool saveEmpty(const std::string& path);
    // Adds the save slots of the data document to the player.
    void fillSlots(const pugi::xml_document& doc, PlayerClass& player);
    // Marks the rebuilt records of characters whose files exist as played.
    void keepPlayedCharacters(pugi::xml_document& doc);
    // Whether the slot's hero or item file holds records (it was played).
    bool holdsPlayedFiles(int id);
    // Sets the played flag of every slot read as never played whose hero or
    // item file holds records, in the model and in the data file (whose old
    // bytes are kept aside first), and lists those slots as kept.
    void mendPlayedFlags(const std::string& path, pugi::xml_document& doc, PlayerClass& player);
    bool rewriteItems(const std::string& path, const PlayerClass::List<ItemObject>& items, bool foldReserved);
    void buildBlankRanking(pugi::xml_document& doc);
    const CharObject* activeCharacter(const PlayerClass& player, const char* what) const;

    eng::FileSystem& fs_;
    std::map<std::string, pugi::xml_document> docs_;
    int stepDepth_ = 0;
    bool stepFailed_ = false;
    std::vector<eng::FileBatch::File> stepFiles_;
    std::atomic<int> backgroundFailures_{0};
    std::unique_ptr<eng::WriteQueue> writer_;
    std::vector<std::string> keptAside_;
    std::vector<int> keptCharacters_;
};
