/*
 * Each changing call asks step() for leave first and reaches MemoryFileSystem only when it is
 * granted, so a refused call leaves the stored files as they were.
 */
#include "support/StoppingFileSystem.h"

#include <cerrno>

namespace {

eng::WriteResult dead() {
    eng::WriteResult r;
    r.failedStep = "open";
    r.error = EIO;
    return r;
}

}  // namespace

bool StoppingFileSystem::step() {
    if (left_ == 0) {
        // The bool operations return no error of their own, so the cause goes in errno.
        errno = EIO;
        return false;
    }
    // A negative count is never lowered, so it cannot run out. After stopAfter(2), two calls pass
    // and the third fails.
    if (left_ > 0) --left_;
    ++done_;
    return true;
}

eng::WriteResult StoppingFileSystem::writeTemporary(const std::string& target, std::string_view bytes,
                                                    std::string* temp) {
    if (!step()) return dead();
    return MemoryFileSystem::writeTemporary(target, bytes, temp);
}

eng::WriteResult StoppingFileSystem::writeAtomic(const std::string& path, std::string_view bytes) {
    if (!step()) return dead();
    return MemoryFileSystem::writeAtomic(path, bytes);
}

bool StoppingFileSystem::rename(const std::string& from, const std::string& to) {
    return step() && MemoryFileSystem::rename(from, to);
}

bool StoppingFileSystem::remove(const std::string& path) { return step() && MemoryFileSystem::remove(path); }

bool StoppingFileSystem::syncDirectory(const std::string& dir) {
    return step() && MemoryFileSystem::syncDirectory(dir);
}
