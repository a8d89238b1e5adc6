// Fuzzes the data tables the game ships: the first byte picks the table,
// the rest replaces it; the store then starts on a fresh save directory,
// copies the catalogs and templates, opens slot 2 and saves everything.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::silenceLog();
    const auto& tables = fuzz::shippedTables();
    const fuzz::Split in = fuzz::split(data, size, tables.size());
    MemoryFileSystem fs;
    fuzz::putShippedAssets(fs);
    fs.putAsset(tables[in.choice].first, std::string(in.payload));
    const std::string& table = tables[in.choice].first;
    const bool catalog = table == "belqorin5text.xml" || table == "belqorin5hero.xml" ||
                         table == "belqorin5item.xml" || table == "belqorin5skill.xml";
    fuzz::runStore(fs, catalog);
    return 0;
}
