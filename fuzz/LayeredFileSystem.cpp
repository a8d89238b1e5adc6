/*
 * Answers reads by one lookup order: bytes held in upper_ win, then a mark in removed_ hides the
 * path, then the shared lower file shows. The whole-file reads and existence checks get that order
 * from the private find, while list applies it over two sorted maps. Writes and renames land in
 * upper_ and drop the path's put_ mark, which putAsset and putSaved set. A removed_ mark stays
 * when its path is written again, which is harmless because upper_ is looked at first.
 */
#include "LayeredFileSystem.h"

#include <unistd.h>

// Keys and values of byPath_ point into files_, whose map nodes do not move, so files_ must be
// filled first and stay unchanged afterwards.
LayeredFileSystem::Lower::Lower(Files files) : files_(std::move(files)) {
    byPath_.reserve(files_.size());
    for (const auto& [path, bytes] : files_) byPath_.emplace(path, &bytes);
}

const std::string* LayeredFileSystem::Lower::find(const std::string& path) const {
    auto it = byPath_.find(path);
    return it == byPath_.end() ? nullptr : it->second;
}

LayeredFileSystem::LayeredFileSystem(std::shared_ptr<const Lower> lower)
    : eng::FileSystem("/assets", "/save/"), lower_(std::move(lower)) {}

const std::string* LayeredFileSystem::lower(const std::string& path) const { return lower_->find(path); }

const std::string* LayeredFileSystem::find(const std::string& path) const {
    auto it = upper_.find(path);
    if (it != upper_.end()) return &it->second;
    if (removed_.count(path) != 0) return nullptr;
    return lower(path);
}

bool LayeredFileSystem::exists(const std::string& path) const { return find(path) != nullptr; }

eng::FileSystem::Entry LayeredFileSystem::entry(const std::string& path) const {
    return find(path) ? Entry::File : Entry::None;
}

// An empty file gives an empty string, a missing or removed one gives nullopt.
std::optional<std::string> LayeredFileSystem::readWhole(const std::string& path) const {
    const std::string* bytes = find(path);
    if (!bytes) return std::nullopt;
    return *bytes;
}

std::optional<eng::FileBuffer> LayeredFileSystem::readBuffer(const std::string& path, eng::FileBuffer::Allocate allocate,
                                                            eng::FileBuffer::Deallocate deallocate) const {
    const std::string* bytes = find(path);
    if (!bytes) return std::nullopt;
    return eng::FileBuffer::copyOf(*bytes, allocate, deallocate);
}

eng::WriteResult LayeredFileSystem::writeAtomic(const std::string& path, std::string_view bytes) {
    put_.erase(path);
    upper_[path] = std::string(bytes);
    eng::WriteResult r;
    r.ok = true;
    return r;
}

bool LayeredFileSystem::rename(const std::string& from, const std::string& to) {
    std::string moved;
    if (auto it = upper_.find(from); it != upper_.end()) {
        moved = std::move(it->second);
    } else if (const std::string* bytes = find(from)) {
        moved = *bytes;
    } else {
        return false;
    }
    // Runs before the new path is written, so renaming a path onto itself keeps its bytes; the
    // other order would erase them.
    remove(from);
    put_.erase(to);
    upper_[to] = std::move(moved);
    return true;
}

bool LayeredFileSystem::remove(const std::string& path) {
    put_.erase(path);
    // Both layers are handled in separate statements, since a short-circuit would let the lower
    // file show through once the upper one is gone. For a path in both, the first call returns
    // true and a repeat returns false.
    const bool upper = upper_.erase(path) != 0;
    const bool below = lower(path) && removed_.insert(path).second;
    return upper || below;
}

std::vector<std::string> LayeredFileSystem::list(const std::string& dir) const {
    // The slash keeps /save from matching /saved/x. Then /save/a is listed as a, while /save/d/b
    // still has a slash after the prefix and is left out.
    const std::string prefix = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    std::set<std::string> names;
    for (const Files* layer : {&lower_->files(), &upper_})
        for (auto it = layer->lower_bound(prefix); it != layer->end() && it->first.rfind(prefix, 0) == 0; ++it) {
            if (layer == &lower_->files() && upper_.count(it->first) == 0 && removed_.count(it->first) != 0) continue;
            std::string name = it->first.substr(prefix.size());
            if (name.find('/') == std::string::npos) names.insert(std::move(name));
        }
    return {names.begin(), names.end()};
}

eng::WriteResult LayeredFileSystem::writeTemporary(const std::string& target, std::string_view bytes,
                                                  std::string* tempPath) {
    // Named as the real temporary files are, so the same sweeps find them.
    const std::string temp = target + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter_++);
    // In process 12, target /save/a gives /save/a.tmp12_0 and the next call ends in _1, so
    // temporaries of one target never collide within this layer.
    writeAtomic(temp, bytes);
    if (tempPath) *tempPath = temp;
    eng::WriteResult r;
    r.ok = true;
    return r;
}

bool LayeredFileSystem::syncDirectory(const std::string&) { return true; }

void LayeredFileSystem::putAsset(const std::string& name, std::string bytes) {
    const std::string path = assetPath(name);
    put_.insert(path);
    upper_[path] = std::move(bytes);
}

void LayeredFileSystem::putSaved(const std::string& name, std::string bytes) {
    const std::string path = writablePathFor(name);
    put_.insert(path);
    upper_[path] = std::move(bytes);
}
