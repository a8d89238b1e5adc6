#pragma once
// One skeleton named by its two files (atlas and description, the JSON or
// its compact form) and read at its first use: a game may list every
// skeleton it could show at start and pay for reading only those a scene
// asks for. The first ask reads and
// builds the whole skeleton, the way SkeletonData::load does (a missing or
// damaged file is logged then and the answer is null); every later ask
// returns the same answer without touching the files again. It may also
// wrap data already loaded, or nothing at all. Held by value in the game's
// lists for the run; the file system must outlive every unread entry. Used
// on the game thread only.

#include <memory>
#include <string>

#include "anim/SkeletonData.h"

namespace eng {

class FileSystem;

class LazySkeleton {
public:
    // No skeleton: the answer is null.
    LazySkeleton() = default;
    // A skeleton already loaded (null: none).
    LazySkeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)), read_(true) {}
    // A skeleton to read through the file system at its first use (asset
    // paths; the description as SkeletonData::load takes it).
    LazySkeleton(const FileSystem& files, std::string atlasPath, std::string descriptionPath);

    // The skeleton, read now if this is the first ask; null when it could not be read.
    std::shared_ptr<const SkeletonData> data() const;
    // Whether the files have been read (or there were none to read).
    bool read() const { return read_; }

private:
    const FileSystem* files_ = nullptr;
    std::string atlasPath_, descriptionPath_;
    mutable std::shared_ptr<const SkeletonData> data_;
    mutable bool read_ = true;
};

}  // namespace eng
