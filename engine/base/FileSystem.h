#pragma once
// Files for the whole program: the read-only asset root, the writable
// directory, whole-file reads that tell "absent" from "empty", and saves that
// can never leave a file half-written. Owned by the application (or a test)
// for the whole run; every loader and the save store take it by reference.
//
// Save paths are the writable path (which ends with '/') directly followed by
// a name; the game's names begin with a backslash byte, which on POSIX is an
// ordinary character of the file name and is never translated. Inside the
// writable directory nothing follows a symbolic link: a link there is not a
// file to read or to count as existing, and temporary files are made new
// (never opened through a link left in their place).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/FileBuffer.h"

namespace eng {

// The outcome of a write: on failure, the step that failed and errno.
struct WriteResult {
    bool ok = false;
    std::string failedStep;  // "open", "write", "fsync", "close", "rename", "journal"
    int error = 0;
    explicit operator bool() const { return ok; }
};

// One atomic save in progress: bytes go to a temporary file beside the
// target, flushed to disk; commit() renames it over the target. Until then
// the old file is untouched, and an uncommitted write removes its temporary
// file when destroyed.
class PendingWrite {
public:
    // Opens the temporary file for the target path, as a new file: a file or
    // link already standing under its name is removed first, never written through.
    explicit PendingWrite(std::string target);
    ~PendingWrite();
    PendingWrite(const PendingWrite&) = delete;
    PendingWrite& operator=(const PendingWrite&) = delete;
    // Appends bytes to the temporary file.
    bool write(std::string_view bytes);
    // Flushes, closes and renames the temporary file over the target.
    WriteResult commit();
    // Flushes and closes the temporary file and keeps it (no rename): the
    // caller renames it later, or removes it.
    WriteResult finish();
    // The first failure so far (ok while nothing failed).
    const WriteResult& status() const { return status_; }
    // The temporary file's path.
    const std::string& tempPath() const { return temp_; }
    // Whether a file name is that of a temporary file (target + ".tmp<pid>_<n>");
    // *pid receives the writing process's id.
    static bool isTemporaryName(std::string_view name, long* pid = nullptr);

private:
    void fail(const char* step);
    std::string target_;
    std::string temp_;
    int fd_ = -1;
    bool committed_ = false;
    WriteResult status_;
};

class FileSystem {
public:
    // A file system on an asset root and a writable directory (a missing
    // trailing '/' is added to the writable path).
    FileSystem(std::string assetRoot, std::string writablePath);
    virtual ~FileSystem() = default;

    // The asset root as given.
    const std::string& assetRoot() const { return assetRoot_; }
    // The writable directory, always ending with '/'.
    const std::string& writablePath() const { return writablePath_; }

    // What stands at a path, links not followed.
    enum class Entry {
        None,   // nothing
        File,   // a regular file
        Other,  // a directory, a symbolic link, a device or another kind
    };

    // Whether a regular file exists at the path (inside the writable
    // directory the path itself must be one, not a link to one).
    virtual bool exists(const std::string& path) const;
    // What stands at the path itself.
    virtual Entry entry(const std::string& path) const;
    // Whether the path lies inside the writable directory.
    bool inWritable(const std::string& path) const {
        return path.size() > writablePath_.size() && path.compare(0, writablePath_.size(), writablePath_) == 0;
    }
    // The whole file, or nothing when it is absent or unreadable (or, inside
    // the writable directory, a link).
    virtual std::optional<std::string> readWhole(const std::string& path) const;
    // The same read into one block from the given allocator, neither
    // zero-filled first nor copied after (for a parser that takes the block
    // over); nothing in the same cases as readWhole. A file system that
    // overrides readWhole overrides this too.
    virtual std::optional<FileBuffer> readBuffer(const std::string& path, FileBuffer::Allocate allocate,
                                                 FileBuffer::Deallocate deallocate) const;
    // Writes the bytes to the path through a temporary file and a rename.
    virtual WriteResult writeAtomic(const std::string& path, std::string_view bytes);
    // Renames a file (used to keep a damaged save aside); false on failure.
    virtual bool rename(const std::string& from, const std::string& to);
    // Removes a file; false when it was not there or could not be removed.
    virtual bool remove(const std::string& path);
    // Writes the bytes to a new temporary file beside the target, flushed to
    // disk and closed; *tempPath receives its path. On failure nothing is left.
    virtual WriteResult writeTemporary(const std::string& target, std::string_view bytes, std::string* tempPath);
    // Makes the directory's entries (renames, new files) durable.
    virtual bool syncDirectory(const std::string& dir);
    // The names of the regular files in a directory (empty when it cannot be read).
    virtual std::vector<std::string> list(const std::string& dir) const;

    // Removes the temporary files that interrupted saves left in the writable
    // directory: those whose name begins with the prefix and whose writer is
    // no longer running. Call before this process saves anything. Returns
    // how many were removed.
    int removeStaleTemporaries(const std::string& prefix);

    // The full path of an asset named relative to the asset root.
    std::string assetPath(const std::string& name) const;
    // Reads an asset by its relative name.
    std::optional<std::string> readAsset(const std::string& name) const;
    // Reads an asset by its relative name into one block (see readBuffer).
    std::optional<FileBuffer> readAssetBuffer(const std::string& name, FileBuffer::Allocate allocate,
                                              FileBuffer::Deallocate deallocate) const;
    // The full path of a file in the writable directory (name appended as is).
    std::string writablePathFor(const std::string& name) const { return writablePath_ + name; }

private:
    // Opens a regular file to read (links refused inside the writable
    // directory) and gives its size; -1 when it cannot.
    int openToRead(const std::string& path, size_t* size) const;

    std::string assetRoot_;
    std::string writablePath_;
};

// Creates a directory and its parents; true when it exists afterwards.
bool makeDirectories(const std::string& path);

}  // namespace eng
