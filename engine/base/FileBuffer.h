#pragma once
// A whole file's bytes in one block of memory, taken from the allocator the
// reader was given and freed with its partner. A parser that frees its
// input with that same allocator can take the block over (release()) and
// parse it where it lies, so a file is neither zero-filled before the read
// nor copied after it. Made by FileSystem::readBuffer; owned by whoever
// holds it, the block freed when it goes (unless released).

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

namespace eng {

class FileBuffer {
public:
    using Allocate = void* (*)(size_t);
    using Deallocate = void (*)(void*);

    // An empty buffer that frees with the given function.
    explicit FileBuffer(Deallocate deallocate = std::free) : deallocate_(deallocate) {}
    // Takes over a block of `size` bytes that `deallocate` frees.
    FileBuffer(char* data, size_t size, Deallocate deallocate) : data_(data), size_(size), deallocate_(deallocate) {}
    ~FileBuffer() { reset(); }
    FileBuffer(FileBuffer&& other) noexcept
        : data_(other.data_), size_(other.size_), deallocate_(other.deallocate_) {
        other.data_ = nullptr;
        other.size_ = 0;
    }
    FileBuffer& operator=(FileBuffer&& other) noexcept {
        if (this != &other) {
            reset();
            data_ = other.data_;
            size_ = other.size_;
            deallocate_ = other.deallocate_;
            other.data_ = nullptr;
            other.size_ = 0;
        }
        return *this;
    }
    FileBuffer(const FileBuffer&) = delete;
    FileBuffer& operator=(const FileBuffer&) = delete;

    // A copy of bytes held elsewhere (a file system kept in memory); nothing
    // when there are none or the allocator fails.
    static std::optional<FileBuffer> copyOf(std::optional<std::string_view> bytes, Allocate allocate,
                                            Deallocate deallocate) {
        if (!bytes) return std::nullopt;
        char* block = static_cast<char*>(allocate(bytes->size() + 1));
        if (!block) return std::nullopt;
        if (!bytes->empty()) std::memcpy(block, bytes->data(), bytes->size());
        return FileBuffer(block, bytes->size(), deallocate);
    }

    // The bytes.
    char* data() const { return data_; }
    // How many bytes the file held.
    size_t size() const { return size_; }
    // Gives the block up: the caller frees it with the allocator's partner.
    char* release() {
        char* out = data_;
        data_ = nullptr;
        size_ = 0;
        return out;
    }
    // Frees the block now.
    void reset() {
        if (data_) deallocate_(data_);
        data_ = nullptr;
        size_ = 0;
    }

private:
    char* data_ = nullptr;
    size_t size_ = 0;
    Deallocate deallocate_;
};

}  // namespace eng
