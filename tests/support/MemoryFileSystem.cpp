/*
 * Answers file calls from one sorted map of full path to bytes, and falls back to the real disk
 * for reads when an asset folder was given. The read methods ask fromDisk first; writing, renaming
 * and removing here touch the map alone, so the folder on disk keeps its files as they are.
 * Listing and clearing lean on the map's order: paths with a common prefix stand next to each
 * other, so both begin at lower_bound and stop at the first path without it.
 */
#include "support/MemoryFileSystem.h"

#include <unistd.h>

MemoryFileSystem::MemoryFileSystem() : eng::FileSystem("/assets", "/save/") {}

MemoryFileSystem::MemoryFileSystem(std::string diskAssets)
    : eng::FileSystem(std::move(diskAssets), "/save/"), diskAssets_(true) {}

// A path in the writable directory is looked up in the map alone, and an entry in the map hides a
// disk file of the same path.
bool MemoryFileSystem::fromDisk(const std::string& path) const {
    return diskAssets_ && !inWritable(path) && files_.count(path) == 0;
}

bool MemoryFileSystem::exists(const std::string& path) const {
    return fromDisk(path) ? eng::FileSystem::exists(path) : files_.count(path) != 0;
}

eng::FileSystem::Entry MemoryFileSystem::entry(const std::string& path) const {
    if (fromDisk(path)) return eng::FileSystem::entry(path);
    // Folders are not stored, so a path that is just the prefix of stored files comes out as None.
    return files_.count(path) != 0 ? Entry::File : Entry::None;
}

std::optional<std::string> MemoryFileSystem::readWhole(const std::string& path) const {
    if (fromDisk(path)) return eng::FileSystem::readWhole(path);
    auto it = files_.find(path);
    if (it == files_.end()) return std::nullopt;
    return it->second;
}

std::optional<eng::FileBuffer> MemoryFileSystem::readBuffer(const std::string& path, eng::FileBuffer::Allocate allocate,
                                                           eng::FileBuffer::Deallocate deallocate) const {
    if (fromDisk(path)) return eng::FileSystem::readBuffer(path, allocate, deallocate);
    auto it = files_.find(path);
    if (it == files_.end()) return std::nullopt;
    return eng::FileBuffer::copyOf(it->second, allocate, deallocate);
}

eng::WriteResult MemoryFileSystem::writeAtomic(const std::string& path, std::string_view bytes) {
    files_[path] = std::string(bytes);
    eng::WriteResult r;
    r.ok = true;
    return r;
}

bool MemoryFileSystem::rename(const std::string& from, const std::string& to) {
    auto it = files_.find(from);
    if (it == files_.end()) return false;
    std::string bytes = std::move(it->second);
    // The bytes are moved out before the erase, which ends the iterator; a rename onto the same
    // name therefore keeps the file, and an existing target is replaced.
    files_.erase(it);
    files_[to] = std::move(bytes);
    return true;
}

bool MemoryFileSystem::remove(const std::string& path) { return files_.erase(path) != 0; }

std::vector<std::string> MemoryFileSystem::list(const std::string& dir) const {
    // The closing slash keeps "/save" from also matching "/save2/a".
    const std::string prefix = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    std::vector<std::string> names;
    for (auto it = files_.lower_bound(prefix); it != files_.end() && it->first.rfind(prefix, 0) == 0; ++it) {
        const std::string name = it->first.substr(prefix.size());
        // Direct children only: under "/save/", "/save/a.xml" gives "a.xml", while "/save/b/c.xml"
        // leaves "b/c.xml" and is passed over.
        if (name.find('/') == std::string::npos) names.push_back(name);
    }
    return names;
}

eng::WriteResult MemoryFileSystem::writeTemporary(const std::string& target, std::string_view bytes,
                                                 std::string* tempPath) {
    // Named as the real temporary files are, so the same sweeps find them.
    const std::string temp = target + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter_++);
    // The bytes stay under the temporary name until the caller renames it; the counter keeps two
    // writes for one target apart.
    files_[temp] = std::string(bytes);
    if (tempPath) *tempPath = temp;
    eng::WriteResult r;
    r.ok = true;
    return r;
}

bool MemoryFileSystem::syncDirectory(const std::string&) { return true; }

void MemoryFileSystem::putAsset(const std::string& name, std::string bytes) { files_[assetPath(name)] = std::move(bytes); }

void MemoryFileSystem::putSaved(const std::string& name, std::string bytes) {
    files_[writablePathFor(name)] = std::move(bytes);
}

void MemoryFileSystem::clearSaved() {
    const std::string& prefix = writablePath();
    // The loop head has no step of its own because erase hands back the next entry.
    for (auto it = files_.lower_bound(prefix); it != files_.end() && it->first.rfind(prefix, 0) == 0;)
        it = files_.erase(it);
}
