#pragma once
// Whole-file writes of one directory committed all or nothing. Each file's
// new bytes go to a temporary file beside it, flushed to disk; then a small
// journal naming every temporary file and its target is made durable (it is
// itself written to a temporary file and renamed); then every temporary
// file is renamed over its target, the directory is synced once, and the
// journal is removed. A process killed before the journal exists leaves
// every target as it was (its temporary files are stale and removed at the
// next start); one killed after leaves a journal that recover() rolls
// forward at the next start. A batch of one file needs no journal: its
// rename is atomic by itself. Every step goes through the FileSystem's
// virtual operations, so a test can stop the "process" between any two.
//
// A plain value built for one commit; recover() runs once at start, before
// anything else writes in the directory.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/FileSystem.h"

namespace eng {

class FileBatch {
public:
    // One file of the batch: its name inside the directory and its bytes.
    // A file handed to a WriteQueue may instead carry how to make its bytes:
    // the queue calls it on its writing thread just before the write (it
    // must only read what nobody changes meanwhile).
    struct File {
        std::string name;
        std::string bytes;
        std::function<std::string()> make = {};
    };

    // What recover() found and did.
    struct Recovery {
        bool journalFound = false;
        bool journalWhole = false;  // a whole journal's batch was finished
        int renamed = 0;            // temporary files moved over their targets now
        bool stuck = false;         // a rename failed: the journal stays for the next try
    };

    // A batch for the directory (ending with '/') with the journal's name in it.
    FileBatch(FileSystem& fs, std::string dir, std::string journalName);

    // Sets a file's new bytes; a file put twice keeps the later bytes.
    void put(std::string name, std::string bytes);
    // The files put so far, in the order first put.
    const std::vector<File>& files() const { return files_; }
    bool empty() const { return files_.empty(); }

    // Writes every file; on failure no target has changed, unless the
    // failure came after the journal was made (then the next start or the
    // next commit finishes the batch). A batch with a directory or link in
    // a target's place is refused before anything is written. The batch is
    // emptied either way.
    WriteResult commit();

    // Finishes or undoes the batch an interrupted commit left behind. An
    // entry whose temporary file is not a plain file (a link put there) is
    // refused: that link is removed and not moved.
    static Recovery recover(FileSystem& fs, const std::string& dir, const std::string& journalName);

    // The journal's text for (temporary name, target name) pairs.
    static std::string journalText(const std::vector<std::pair<std::string, std::string>>& moves);
    // The pairs of a journal's text; false when it is not a whole journal or
    // names anything but a temporary file of a plain file of the directory.
    static bool readJournal(std::string_view text, std::vector<std::pair<std::string, std::string>>* moves);

private:
    WriteResult fail(const char* step, int error);

    FileSystem& fs_;
    std::string dir_;
    std::string journalName_;
    std::vector<File> files_;
};

}  // namespace eng
