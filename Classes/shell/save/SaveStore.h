#pragma once
// The save store: the XML files of the writable directory that hold the
// player's progress. Each kind of file has its own reader and writer, in
// the kind's file and listed in SavedFiles; the store is what they share:
// loading a file (waiting for the writer when it still holds it, keeping a
// damaged one aside), what it remembers of each file it last read or wrote
// (the live document of a file written in place, the written records of a
// rewritten one: never a copy per save), the one commit step that every
// write goes through, the steps of the game whose saves are written all or
// nothing, and the damaged files it had to keep aside. Writes are handed to
// one writer, at once on this thread or by a writer thread that keeps their
// order and is flushed by the end of the store; a write that fails leaves
// the previous file as it was. The saves of one step made inside a Step go
// to the writer as one batch: a journal names the step's finished temporary
// files, and the next start finishes a step a kill cut short. Leaving a
// character hands its files to the writer and returns; closed() tells when
// they are on disk, so the next character opens only then. File names begin
// with one backslash inside the writable directory. Owned by the root layer
// for the whole run; it keeps no game state.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "base/FileBatch.h"
#include "base/FileSystem.h"
#include "base/WriteQueue.h"
#include "shell/save/SaveFile.h"
#include "shell/save/SavedFiles.h"

class PlayerClass;
struct CharObject;

class SaveStore {
public:
    static constexpr int kSlotCount = 5;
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

    // The full path of a save-store name in the writable directory.
    std::string pathOf(const std::string& name) const { return fs_.writablePathFor(name); }
    // The full path of a kind's file (of character id for a per-character kind).
    std::string pathOf(const SavedFile& file, int characterId = 0) const { return pathOf(file.fileName(characterId)); }

    // Start-up: finishes or drops a step a kill cut short, removes what
    // interrupted saves left behind, reads the kinds read at launch (the
    // settings and the save slots, made on a first run), then loads the
    // text table and the catalogs.
    void iniPlayer(PlayerClass& player);
    // Reads a kind's file into the model (its reader); false when it was
    // damaged or could not be made, or the kind has no reader.
    bool read(SaveKind file, PlayerClass& player);
    // Reads every kind read at that moment, in table order (at a character's
    // start: the played character's kinds, then those of every start); every
    // one is read even when an earlier one was damaged. False when one was.
    bool readKinds(ReadAt when, PlayerClass& player);
    // Writes the file of a kind from the model (the kind's writer); false
    // when it could not be written (the previous file is unchanged).
    bool save(SaveKind file, const PlayerClass& player);
    // Writes every kind that is saved when the character closes, as one
    // step; false when one failed. With the writer thread the files are
    // handed over and the call returns at once: closed() tells how they fare.
    bool saveOnClose(const PlayerClass& player);

    // How the files of the character closed last fare.
    enum class Closed {
        Written,  // on disk (or nothing was closed)
        Writing,  // still with the writer thread
        Failed,   // the writer could not write them; the store still holds them
    };
    Closed closed() const;
    // Hands the closed character's files that failed to the writer again
    // (those no later save replaced); false when there was nothing to hand.
    bool writeClosedAgain();

    // Before a character's first start writes its hero and item files: an
    // existing one holding records (or damaged, or a directory or link in
    // its place) is renamed aside ("<path>.replaced") and listed as kept
    // aside, so no played character's file is ever written over unseen. How
    // many were kept.
    int keepAsideBeforeFirstStart(int slotId);

    // The save files kept aside as damaged since the last clear, by path.
    const std::vector<std::string>& keptAside() const { return keptAside_; }
    // The save slots whose record was rebuilt while their hero and item
    // files were kept, since the last clear.
    const std::vector<int>& keptCharacters() const { return keptCharacters_; }
    // Notes a slot whose record was rebuilt or mended while its character's files were kept.
    void noteKeptCharacter(int slotId) { keptCharacters_.push_back(slotId); }
    // Forgets both lists (after the player was told).
    void clearKeptAside() {
        keptAside_.clear();
        keptCharacters_.clear();
    }

    // ---- what the kinds' readers and writers use ----

    // What the store remembers of one file between saves; each kind keeps
    // its own form (see recall).
    struct Memo {
        virtual ~Memo() = default;
    };
    // The live document of a file written in place: the store's own copy of
    // the file as last read or written, which the writer changes and commits.
    struct LiveDocument : Memo {
        // Shared with the deferred readers of its records (see sharedDocument).
        std::shared_ptr<pugi::xml_document> doc = std::make_shared<pugi::xml_document>();
    };
    // What the store remembers of the path, when it is of that form; null
    // when it remembers nothing (never read or written, or moved aside).
    template <class T>
    T* recall(const std::string& path) const {
        auto it = memos_.find(path);
        return it == memos_.end() ? nullptr : dynamic_cast<T*>(it->second.get());
    }
    // Starts remembering the path in that form (anew) and gives it.
    template <class T>
    T& remember(const std::string& path) {
        auto made = std::make_unique<T>();
        T& out = *made;
        memos_[path] = std::move(made);
        return out;
    }
    // Keeps a document as the path's live document (moved in, not copied).
    pugi::xml_document& keepDocument(const std::string& path, pugi::xml_document&& doc);
    // Forgets what the store remembers of the path.
    void forget(const std::string& path) { memos_.erase(path); }
    // The path's live document as a shared handle, for a reader that walks
    // it later (it outlives the store and the next read of the path); null
    // when the store keeps none. Whoever changes the live document lets such
    // a reader finish first.
    std::shared_ptr<const pugi::xml_document> sharedDocument(const std::string& path) const {
        const LiveDocument* live = recall<LiveDocument>(path);
        return live ? live->doc : nullptr;
    }

    // A saved file's bytes as they lie on disk once the writer has finished
    // with it (nothing when it cannot be read); nothing is kept aside.
    std::optional<std::string> readSaved(const std::string& path);
    // Reads a file from disk once the writer has finished with it; a damaged
    // one is kept aside (and listed), and the path forgotten.
    SaveFile::LoadResult load(const std::string& path, pugi::xml_document& doc);
    // The live document a writer in place changes: the one remembered, else
    // the file read (and kept from now on). `found` says whether there was
    // a whole file; when not, the document is empty for the writer to make.
    // Null when the file was damaged and could not be kept aside (logged):
    // nothing may be written over it.
    pugi::xml_document* documentToWrite(const std::string& path, bool* found);
    // A template (data table) of the assets, parsed; null bytes when it
    // cannot be read or parsed.
    std::optional<std::string> readTemplate(const char* name, pugi::xml_document& doc) const;
    // The live document of a per-character file made from its template: the
    // one remembered, else the file read, else the template copied (then
    // `adjust`, when given, changes the copy before it is written). Null when
    // the file was damaged and could not be kept aside, or neither it nor
    // the template could be read. `made` tells whether the copy was made.
    pugi::xml_document* openCopy(const std::string& path, const char* templateName,
                                 void (*adjust)(pugi::xml_document&) = nullptr, bool* made = nullptr);
    // Keeps a readable but unusable file aside (logged, listed); the aside
    // path, or empty when it could not be moved.
    std::string keepAsideDamaged(const std::string& path, const char* why);

    // The one write step of the save store: the bytes go to the path
    // atomically, joining the open step when there is one.
    bool commit(const std::string& path, std::string bytes);
    // The same for a document, serialised now.
    bool commit(const std::string& path, const pugi::xml_document& doc);
    // The same for bytes the writer makes when it writes (see FileBatch::File).
    bool commit(const std::string& path, std::function<std::string()> make);
    // A save that could not be made: inside a step, the step writes nothing. False.
    bool failInStep();
    // The open character when it holds a save slot, else null (logged with
    // what could not be read or written).
    const CharObject* openSlot(const PlayerClass& player, const char* what) const;
    // The file system the store works on.
    eng::FileSystem& files() { return fs_; }

private:
    // Waits for the writer when it still holds a write of the path.
    void waitForWriter(const std::string& path);
    // The path's name in the writable directory (a view into path), or
    // empty when it lies outside.
    std::string_view nameOf(const std::string& path) const;
    // The commit step proper: the file joins the open step or goes to the writer.
    bool commit(const std::string& path, eng::FileBatch::File file);
    // Hands a batch to the writer, noting which batch last carried each file.
    bool submit(std::vector<eng::FileBatch::File> files);

    eng::FileSystem& fs_;
    std::map<std::string, std::unique_ptr<Memo>> memos_;
    int stepDepth_ = 0;
    bool stepFailed_ = false;
    std::vector<eng::FileBatch::File> stepFiles_;
    std::atomic<int> backgroundFailures_{0};
    // The close-the-character step last handed to the writer thread.
    std::vector<eng::FileBatch::File> closing_;
    std::atomic<uint64_t> closingTicket_{0};
    std::atomic<bool> closingFailed_{false};
    std::map<std::string, uint64_t> lastTicket_;  // file name -> the batch that last carried it
    std::unique_ptr<eng::WriteQueue> writer_;
    std::vector<std::string> keptAside_;
    std::vector<int> keptCharacters_;
};
