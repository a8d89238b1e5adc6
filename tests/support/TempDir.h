#pragma once
// A fresh directory under /tmp for one test, removed with everything in it
// when the test ends, with small helpers to write and read files in it.

#include <optional>
#include <string>

class TempDir {
public:
    // Makes a new empty directory.
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The directory's path, ending with '/'.
    const std::string& path() const { return path_; }
    // The path of a name inside the directory (subfolders are made).
    std::string file(const std::string& name) const;
    // Writes bytes to a name inside the directory.
    void write(const std::string& name, const std::string& bytes) const;
    // The bytes of a name inside the directory, or nothing when absent.
    std::optional<std::string> read(const std::string& name) const;
    // Whether a name inside the directory exists.
    bool exists(const std::string& name) const;
    // Removes a name inside the directory.
    void remove(const std::string& name) const;

private:
    std::string path_;
};
