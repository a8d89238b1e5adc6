// Fuzzes the data tables the game ships: the first byte picks the table,
// the rest replaces it; the store then starts on the folder a first launch
// leaves, but for the file made from that table (the text table has none),
// opens slot 2, makes the file of the kind the table is the template of
// with what the rules on it read, and saves it.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "shell/rules/LoadClass.h"
#include "shell/save/SavedFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::silenceLog();
    const auto& tables = fuzz::shippedTables();
    const fuzz::Split in = fuzz::split(data, size, tables.size());
    LayeredFileSystem fs(fuzz::launchedFiles());
    fs.putAsset(tables[in.choice].first, std::string(in.payload));
    const std::string& table = tables[in.choice].first;
    fuzz::Focus focus;
    std::string made;  // the saved file made from the table
    for (const char* catalog :
         {LoadClass::kTextTable, LoadClass::kHeroTable, LoadClass::kItemTable, LoadClass::kSkillTable})
        if (table == catalog) {
            focus.catalog = catalog;
            made = std::string("\\") + catalog;
        }
    // A template: the kind whose file is made from it.
    for (const SavedFile* file : SavedFiles::all())
        if (file->templateName && table == file->templateName) {
            focus.kind = file;
            made = file->fileName(2);
        }
    if (!made.empty()) fs.remove(fs.writablePathFor(made));
    fuzz::runStore(fs, focus);
    return 0;
}
