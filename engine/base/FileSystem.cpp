#include "base/FileSystem.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "base/Log.h"

namespace eng {
namespace {

std::string directoryOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool fsyncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

PendingWrite::PendingWrite(std::string target) : target_(std::move(target)) {
    static std::atomic<unsigned> counter{0};
    temp_ = target_ + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    // A name taken already is an earlier run's leftover (the same process
    // id) or was put there: it goes, and the file is made anew.
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    fd_ = ::open(temp_.c_str(), kFlags, 0644);
    if (fd_ < 0 && errno == EEXIST && ::unlink(temp_.c_str()) == 0) fd_ = ::open(temp_.c_str(), kFlags, 0644);
    status_.ok = fd_ >= 0;
    if (fd_ < 0) fail("open");
}

bool PendingWrite::isTemporaryName(std::string_view name, long* pid) {
    const size_t mark = name.rfind(".tmp");
    if (mark == std::string_view::npos || mark == 0) return false;
    std::string_view rest = name.substr(mark + 4);
    const size_t underscore = rest.find('_');
    if (underscore == std::string_view::npos || underscore == 0 || underscore + 1 == rest.size()) return false;
    auto digits = [](std::string_view s) {
        if (s.size() > 18) return false;
        for (char c : s)
            if (c < '0' || c > '9') return false;
        return true;
    };
    if (!digits(rest.substr(0, underscore)) || !digits(rest.substr(underscore + 1))) return false;
    if (pid) *pid = std::stol(std::string(rest.substr(0, underscore)));
    return true;
}

PendingWrite::~PendingWrite() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlink(temp_.c_str());
}

void PendingWrite::fail(const char* step) {
    if (!status_.failedStep.empty()) return;
    status_.ok = false;
    status_.failedStep = step;
    status_.error = errno;
}

bool PendingWrite::write(std::string_view bytes) {
    if (!status_.ok) return false;
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd_, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("write");
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

WriteResult PendingWrite::finish() {
    if (status_.ok && ::fsync(fd_) != 0) fail("fsync");
    if (fd_ >= 0) {
        if (::close(fd_) != 0 && status_.ok) fail("close");
        fd_ = -1;
    }
    // Kept on success; a failed one is removed by the destructor.
    committed_ = status_.ok;
    return status_;
}

WriteResult PendingWrite::commit() {
    if (status_.ok && ::fsync(fd_) != 0) fail("fsync");
    if (fd_ >= 0) {
        if (::close(fd_) != 0 && status_.ok) fail("close");
        fd_ = -1;
    }
    if (status_.ok) {
        if (::rename(temp_.c_str(), target_.c_str()) != 0) {
            fail("rename");
        } else {
            committed_ = true;
            fsyncDirectory(directoryOf(target_));
        }
    }
    if (!status_.ok) {
        ENG_LOGE("saving %s failed at %s (errno %d)", target_.c_str(), status_.failedStep.c_str(), status_.error);
    }
    return status_;
}

FileSystem::FileSystem(std::string assetRoot, std::string writablePath)
    : assetRoot_(std::move(assetRoot)), writablePath_(std::move(writablePath)) {
    if (writablePath_.empty() || writablePath_.back() != '/') writablePath_ += '/';
}

bool FileSystem::exists(const std::string& path) const {
    struct stat st{};
    const int found = inWritable(path) ? ::lstat(path.c_str(), &st) : ::stat(path.c_str(), &st);
    return found == 0 && S_ISREG(st.st_mode);
}

FileSystem::Entry FileSystem::entry(const std::string& path) const {
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0) return Entry::None;
    return S_ISREG(st.st_mode) ? Entry::File : Entry::Other;
}

int FileSystem::openToRead(const std::string& path, size_t* size) const {
    // A link in the save folder is never read through: what it points at
    // lies outside the files the game made. Opening does not wait on a pipe
    // standing in a file's place (it is then refused as not a file).
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (inWritable(path) ? O_NOFOLLOW : 0);
    int fd = ::open(path.c_str(), flags);
    if (fd < 0) return -1;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    *size = static_cast<size_t>(st.st_size);
    return fd;
}

namespace {

// Reads from fd to its end into the block, asking `grow` for one twice as
// big whenever it fills (a file that grew since its size was taken); the
// count read, or -1 on a read error. A read that stops short of the block
// with the size the file had when opened is its end: no further read asks
// for the end once more. Closes fd.
template <class Grow>
long long readToEnd(int fd, size_t size, char*& block, size_t& capacity, Grow grow) {
    size_t got = 0;
    for (;;) {
        if (got == capacity && !grow(got)) {
            ::close(fd);
            return -1;
        }
        ssize_t n = ::read(fd, block + got, capacity - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return -1;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
        if (got == size && got < capacity) break;
    }
    ::close(fd);
    return static_cast<long long>(got);
}

}  // namespace

std::optional<std::string> FileSystem::readWhole(const std::string& path) const {
    size_t size = 0;
    const int fd = openToRead(path, &size);
    if (fd < 0) return std::nullopt;
    // Straight into the string: its size is the file's, one byte more to
    // see a file that grew meanwhile, which is then read on to its end.
    std::string out(size + 1, '\0');
    char* block = out.data();
    size_t capacity = out.size();
    const long long got = readToEnd(fd, size, block, capacity, [&](size_t) {
        out.resize(out.size() * 2);
        block = out.data();
        capacity = out.size();
        return true;
    });
    if (got < 0) return std::nullopt;
    out.resize(static_cast<size_t>(got));
    return out;
}

std::optional<FileBuffer> FileSystem::readBuffer(const std::string& path, FileBuffer::Allocate allocate,
                                                 FileBuffer::Deallocate deallocate) const {
    size_t size = 0;
    const int fd = openToRead(path, &size);
    if (fd < 0) return std::nullopt;
    // Left as the allocator gives it (nothing is zero-filled): the read
    // writes every byte that is kept. One byte more sees a file that grew.
    size_t capacity = size + 1;
    char* block = static_cast<char*>(allocate(capacity));
    if (!block) {
        ::close(fd);
        return std::nullopt;
    }
    FileBuffer owner(block, capacity, deallocate);
    const long long got = readToEnd(fd, size, block, capacity, [&](size_t used) {
        char* bigger = static_cast<char*>(allocate(capacity * 2));
        if (!bigger) return false;
        std::memcpy(bigger, block, used);
        owner = FileBuffer(bigger, capacity * 2, deallocate);
        block = bigger;
        capacity *= 2;
        return true;
    });
    if (got < 0) return std::nullopt;
    return FileBuffer(owner.release(), static_cast<size_t>(got), deallocate);
}

WriteResult FileSystem::writeAtomic(const std::string& path, std::string_view bytes) {
    PendingWrite w(path);
    w.write(bytes);
    return w.commit();
}

bool FileSystem::rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool FileSystem::remove(const std::string& path) { return ::unlink(path.c_str()) == 0; }

WriteResult FileSystem::writeTemporary(const std::string& target, std::string_view bytes, std::string* tempPath) {
    PendingWrite w(target);
    w.write(bytes);
    WriteResult r = w.finish();
    if (r && tempPath) *tempPath = w.tempPath();
    return r;
}

bool FileSystem::syncDirectory(const std::string& dir) { return fsyncDirectory(dir); }

std::vector<std::string> FileSystem::list(const std::string& dir) const {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return names;
    while (dirent* e = ::readdir(d)) {
        // The name is copied once, into the list.
        const std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        // The directory says what most entries are; a link (followed
        // outside the writable directory) or an unknown kind is looked at.
        const bool regular = e->d_type == DT_REG ||
                             ((e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) &&
                              exists(dir + (dir.empty() || dir.back() == '/' ? "" : "/") + e->d_name));
        if (regular) names.emplace_back(name);
    }
    ::closedir(d);
    return names;
}

int FileSystem::removeStaleTemporaries(const std::string& prefix) {
    int removed = 0;
    const long self = static_cast<long>(::getpid());
    for (const std::string& name : list(writablePath_)) {
        long pid = 0;
        if (name.rfind(prefix, 0) != 0 || !PendingWrite::isTemporaryName(name, &pid)) continue;
        // Another running process may be saving right now; this one has
        // saved nothing yet, so a name with its own id is an earlier run's.
        const bool running = pid != self && pid > 0 && pid <= INT_MAX &&
                             (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
        if (running) continue;
        if (remove(writablePathFor(name))) {
            ++removed;
            ENG_LOGI("removed the temporary file %s of an interrupted save", name.c_str());
        }
    }
    return removed;
}

std::string FileSystem::assetPath(const std::string& name) const {
    if (!name.empty() && name.front() == '/') return name;
    if (assetRoot_.empty()) return name;
    if (assetRoot_.back() == '/') return assetRoot_ + name;
    return assetRoot_ + "/" + name;
}

std::optional<std::string> FileSystem::readAsset(const std::string& name) const {
    return readWhole(assetPath(name));
}

std::optional<FileBuffer> FileSystem::readAssetBuffer(const std::string& name, FileBuffer::Allocate allocate,
                                                      FileBuffer::Deallocate deallocate) const {
    return readBuffer(assetPath(name), allocate, deallocate);
}

bool makeDirectories(const std::string& path) {
    if (path.empty()) return false;
    std::string cur;
    size_t i = 0;
    if (path[0] == '/') {
        cur = "/";
        i = 1;
    }
    while (i <= path.size()) {
        size_t next = path.find('/', i);
        if (next == std::string::npos) next = path.size();
        cur += path.substr(i, next - i);
        if (!cur.empty() && cur != "/") {
            if (::mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
        cur += '/';
        i = next + 1;
    }
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace eng
