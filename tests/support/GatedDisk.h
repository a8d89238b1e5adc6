#pragma once
// A real file system whose temporary-file writes can be held (until the
// test opens it again) or refused as a full disk would: what a writer
// thread meets on a slow or full disk. The guard opens it again on its way
// out, so nothing waits on it for good. Plain test helpers.

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include "base/FileSystem.h"

namespace testsupport {

class GatedDisk : public eng::FileSystem {
public:
    using eng::FileSystem::FileSystem;
    eng::WriteResult writeTemporary(const std::string& target, std::string_view bytes, std::string* temp) override {
        while (!open) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!full) return eng::FileSystem::writeTemporary(target, bytes, temp);
        eng::WriteResult r;
        r.failedStep = "write";
        r.error = ENOSPC;
        return r;
    }
    std::atomic<bool> open{true};
    std::atomic<bool> full{false};

    // Opens the disk again when it goes (declare it after what writes through the disk).
    struct Reopen {
        GatedDisk& disk;
        ~Reopen() {
            disk.full = false;
            disk.open = true;
        }
    };
};

}  // namespace testsupport
