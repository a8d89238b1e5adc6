#pragma once
// Makes a directory read-only for as long as it lives, so that nothing can
// be created, replaced or renamed in it: its mode loses every write bit,
// and a test run as root (whom the mode does not stop) also gives up the
// capability to override file permissions on the calling thread, the one
// the game runs on. Both come back when it goes. Made on the stack by a test.

#include <string>
#include <sys/types.h>

class ReadOnlyDirectory {
public:
    explicit ReadOnlyDirectory(std::string path);
    ~ReadOnlyDirectory();
    ReadOnlyDirectory(const ReadOnlyDirectory&) = delete;
    ReadOnlyDirectory& operator=(const ReadOnlyDirectory&) = delete;

    // Whether the directory now refuses a new file (checked by trying one).
    bool refusesWrites() const;

private:
    std::string path_;
    mode_t mode_ = 0;
    bool modeChanged_ = false;
    bool capabilityDropped_ = false;
};
