// Fuzzes every kind of save file: the first byte picks the file, the rest
// is its content; the store then starts, opens slot 2 and saves everything.

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "shell/SaveStore.h"

namespace {

const char* const kFiles[] = {
    "cf", "data", "hero_2", "item_2", "iteminbag_2", "quest_2", "house_2", "board_2", "world_2", "rank",
    "hero", "item", "skill",  // the catalog copies
};
constexpr size_t kFirstCatalogCopy = 10;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::silenceLog();
    const fuzz::Split in = fuzz::split(data, size, std::size(kFiles));
    static MemoryFileSystem fs;
    static const bool assets = (fuzz::putShippedAssets(fs), true);
    (void)assets;
    fs.clearSaved();
    fs.putSaved(std::string(SaveStore::kNamePrefix) + kFiles[in.choice] + ".xml", std::string(in.payload));
    // Only a catalog copy needs the tables read from the files.
    fuzz::runStore(fs, in.choice >= kFirstCatalogCopy);
    return 0;
}
