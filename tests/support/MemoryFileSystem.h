#pragma once
// A file system held in memory: the asset root and the writable directory
// are prefixes of one map from full path to bytes. Writes replace a file at
// once (there is no disk to tear), so fuzzers and tests run thousands of
// store operations a second without touching /tmp. It may also read the
// assets straight from a folder on disk (a whole game's worth) while the
// saves stay in memory. Lives as long as the test or fuzz run that made it.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/FileSystem.h"

class MemoryFileSystem : public eng::FileSystem {
public:
    // Assets live under /assets/, saves under /save/.
    MemoryFileSystem();
    // Assets are read from that folder on disk (unless put in memory), saves live under /save/.
    explicit MemoryFileSystem(std::string diskAssets);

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
    // Forgets every file of the writable directory; the assets stay.
    void clearSaved();
    // Every file by full path.
    const std::map<std::string, std::string>& files() const { return files_; }

private:
    // Whether an asset missing from memory is read from the disk.
    bool fromDisk(const std::string& path) const;

    std::map<std::string, std::string> files_;
    unsigned counter_ = 0;
    bool diskAssets_ = false;
};
