#pragma once
// A memory file system over a fixed lower layer that many of them share:
// reads fall through to the lower files, every write, rename and removal
// stays in this layer. A fuzz input starts from the files a first launch
// leaves (made once) and pays only for the files it changes, not for a copy
// of them all. Paths as MemoryFileSystem's: assets under /assets/, saves
// under /save/. The lower layer is made once and lives for the run; a
// layer lives for one input.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/FileSystem.h"

class LayeredFileSystem : public eng::FileSystem {
public:
    // Files by full path.
    using Files = std::map<std::string, std::string>;

    // The files a lower layer holds, made once and never changed: in path
    // order for listing, and hashed by path for the lookups every read and
    // write makes (a hash and one comparison, not a walk of comparisons).
    class Lower {
    public:
        // Holds the files.
        explicit Lower(Files files);
        Lower(const Lower&) = delete;
        Lower& operator=(const Lower&) = delete;
        // The files in path order.
        const Files& files() const { return files_; }
        // The bytes at the path, or null.
        const std::string* find(const std::string& path) const;

    private:
        Files files_;
        std::unordered_map<std::string_view, const std::string*> byPath_;  // into files_
    };

    // A layer over the given files (none changed yet).
    explicit LayeredFileSystem(std::shared_ptr<const Lower> lower);

    bool exists(const std::string& path) const override;
    Entry entry(const std::string& path) const override;
    std::optional<std::string> readWhole(const std::string& path) const override;
    std::optional<eng::FileBuffer> readBuffer(const std::string& path, eng::FileBuffer::Allocate allocate,
                                              eng::FileBuffer::Deallocate deallocate) const override;
    eng::WriteResult writeAtomic(const std::string& path, std::string_view bytes) override;
    bool rename(const std::string& from, const std::string& to) override;
    bool remove(const std::string& path) override;
    std::vector<std::string> list(const std::string& dir) const override;
    eng::WriteResult writeTemporary(const std::string& target, std::string_view bytes, std::string* tempPath) override;
    bool syncDirectory(const std::string& dir) override;

    // Puts an asset under its asset-relative name.
    void putAsset(const std::string& name, std::string bytes);
    // Puts a file of the writable directory under its name.
    void putSaved(const std::string& name, std::string bytes);
    // The files this layer holds (put, written or renamed here), by full path.
    const Files& changed() const { return upper_; }
    // Whether the path holds what was put there, never written over or
    // renamed onto since.
    bool asPut(const std::string& path) const { return put_.count(path) != 0; }
    // The lower layer's bytes at the path, or null.
    const std::string* lower(const std::string& path) const;

private:
    // The bytes standing at the path, or null.
    const std::string* find(const std::string& path) const;

    std::shared_ptr<const Lower> lower_;
    Files upper_;
    std::set<std::string> removed_;  // lower files gone from this layer
    std::set<std::string> put_;      // paths holding what was put there
    unsigned counter_ = 0;
};
