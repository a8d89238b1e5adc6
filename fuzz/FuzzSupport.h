#pragma once
// What the fuzz targets share: a quiet log, the input split into a
// selector byte and its bytes, the shipped data tables read once from the
// source tree, and the save store's round on a memory file system
// (start-up, opening a played character, reading what the input reaches,
// the rules on it, its saves) followed by a check that each file it wrote is
// of the record form. Free functions; each target calls them per input.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "LayeredFileSystem.h"

struct SavedFile;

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

// The shipped tables and the save folder a first launch on them leaves
// (the settings and the save slots made from their templates, the catalog
// copies), made once: the lower layer of every input's file system. The
// input puts its file over them, so the launch reads those files rather
// than making them again.
std::shared_ptr<const LayeredFileSystem::Lower> launchedFiles();

// What an input replaced, and so the part of the store's round it reaches.
struct Focus {
    // The kind whose file (or whose data table) the input replaced; null
    // for none.
    const SavedFile* kind = nullptr;
    // The catalog or text table whose copy or table the input replaced, or
    // null. With one the text table and the catalogs are read from the
    // files (else they are taken from the shipped ones read once, the slow
    // part of a start-up that the input cannot reach); with the heroes'
    // the ranking runs too, its rivals taking their heroes from it.
    const char* catalog = nullptr;
};

// Runs the store's round on the file system and stops the run when a
// written file is not of the record form. The round starts the store (a
// start-up the input cannot reach, on files it left as launched, is taken
// from one made once) and opens slot 2; then it reads what the focus
// reaches (a kind's file, with the other files the rules on it read: the
// heroes' battle bonuses read their items and the houses; the ranking reads
// the open slot's level and, unless the input is the rank file, runs on a
// file of one blank rival), runs those rules, saves what the input reached,
// and checks each file that differs from the launched folder. The files of
// the other kinds would be made from their data tables, read and written
// alike on every input, so they are left out; so is saving the settings
// and the save slots when the input is in neither (no reader of a
// character's file changes them).
void runStore(LayeredFileSystem& fs, const Focus& focus);

// Stops the run as a crash would: the fuzzer keeps the input.
[[noreturn]] void fail(const char* what, const std::string& detail);

}  // namespace fuzz
