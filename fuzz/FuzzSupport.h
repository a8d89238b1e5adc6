#pragma once
// What the fuzz targets share: a quiet log, the input split into a
// selector byte and its bytes, the shipped data tables read once from the
// source tree, and the save store's whole round on a memory file system
// (start-up, opening a played character, the ranking, the battle bonuses of
// its heroes, every save) followed by a check that each file it wrote is of
// the record form. Free functions; each target calls them per input.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/MemoryFileSystem.h"

namespace fuzz {

// Drops every log line (once per process).
void silenceLog();

// The first byte picks one of `choices`; the rest is the payload.
struct Split {
    size_t choice = 0;
    std::string_view payload;
};
Split split(const uint8_t* data, size_t size, size_t choices);

// The data tables the game ships, by asset name, read from the source tree.
const std::vector<std::pair<std::string, std::string>>& shippedTables();

// A memory file system holding the shipped tables and a few rival names.
void putShippedAssets(MemoryFileSystem& fs);

// Runs the store's round on the file system and stops the run when a
// written file is not of the record form. With tables false the text table
// and the catalogs are not read from the files but taken from the shipped
// ones read once (the slow part of a start-up that the input cannot reach).
void runStore(MemoryFileSystem& fs, bool tables);

// Stops the run as a crash would: the fuzzer keeps the input.
[[noreturn]] void fail(const char* what, const std::string& detail);

}  // namespace fuzz
