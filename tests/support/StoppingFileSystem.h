#pragma once
// A memory file system whose process "dies" after a number of changing
// operations (temporary writes, atomic writes, renames, removals, directory
// syncs): from then on nothing it is asked to change happens, as after a
// kill -9, while reads still answer so the test can look at what was left.
// Lives as long as the test that made it.

#include <string>
#include <string_view>

#include "support/MemoryFileSystem.h"

class StoppingFileSystem : public MemoryFileSystem {
public:
    using MemoryFileSystem::MemoryFileSystem;
    // Stops after n more changing operations (negative: never).
    void stopAfter(int n) { left_ = n; }
    // Changing operations carried out so far.
    int operations() const { return done_; }
    // Whether the process has stopped.
    bool stopped() const { return left_ == 0; }

    eng::WriteResult writeTemporary(const std::string& target, std::string_view bytes, std::string* temp) override;
    eng::WriteResult writeAtomic(const std::string& path, std::string_view bytes) override;
    bool rename(const std::string& from, const std::string& to) override;
    bool remove(const std::string& path) override;
    bool syncDirectory(const std::string& dir) override;

private:
    bool step();
    int left_ = -1;
    int done_ = 0;
};
