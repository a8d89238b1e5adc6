// Fuzzes every kind of save file: the first byte picks the file, the rest
// is its content, in the folder a first launch leaves; the store then
// starts, opens slot 2, reads the file with what the rules on it read and
// saves it.
// The files are those of the saved-file table (a character's as slot 2's),
// then the catalog copies.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "shell/rules/LoadClass.h"
#include "shell/save/SavedFiles.h"

namespace {

struct Files {
    std::vector<std::string> names;
    size_t firstCatalogCopy = 0;
};

const Files& files() {
    static const Files kFiles = [] {
        Files f;
        for (const SavedFile* file : SavedFiles::all()) f.names.push_back(file->fileName(2));
        f.firstCatalogCopy = f.names.size();
        for (const char* table : {LoadClass::kHeroTable, LoadClass::kItemTable, LoadClass::kSkillTable})
            f.names.push_back(std::string("\\") + table);
        return f;
    }();
    return kFiles;
}

}  // namespace

// Each allocation keeps the stack that made it, for a report on a bad use
// of it: ten frames (rather than thirty) still reach the game's caller past
// the library's, and cost a third of the unwinding on every allocation of
// a round. Detection is untouched (quarantine and checks as they were; the
// faulting access's own stack is whole); ASAN_OPTIONS still overrides it.
extern "C" const char* __asan_default_options() { return "malloc_context_size=10"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::silenceLog();
    const Files& all = files();
    const fuzz::Split in = fuzz::split(data, size, all.names.size());
    // A file system of this input alone over the launched one: what it
    // writes goes with it.
    LayeredFileSystem fs(fuzz::launchedFiles());
    fs.putSaved(all.names[in.choice], std::string(in.payload));
    fuzz::Focus focus;
    if (in.choice < all.firstCatalogCopy) focus.kind = SavedFiles::all()[in.choice];
    else focus.catalog = all.names[in.choice].c_str() + 1;  // the table's name, past the backslash
    fuzz::runStore(fs, focus);
    return 0;
}
