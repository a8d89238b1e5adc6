/*
 * Gathers the rows of the saved-file kinds into one list, which callers walk or search by request
 * code, and builds the files' names. A row's own flag picks the shared or the per-character name.
 * Both forms go through one builder and differ only in the tail.
 */
#include "shell/save/SavedFiles.h"

#include <charconv>
#include <string_view>

#include "shell/save/ArenaFile.h"
#include "shell/save/HeroFile.h"
#include "shell/save/HouseFile.h"
#include "shell/save/ItemFile.h"
#include "shell/save/QuestFile.h"
#include "shell/save/RankFile.h"
#include "shell/save/SettingsFile.h"
#include "shell/save/ShopStockFile.h"
#include "shell/save/SlotsFile.h"
#include "shell/save/WarBagFile.h"
#include "shell/save/WorldFile.h"

const std::vector<const SavedFile*>& SavedFiles::all() {
    // Only addresses are stored, so building the list does not depend on the rows in the other
    // source files being initialised already.
    static const std::vector<const SavedFile*> kFiles = {
        &SettingsFile::kFile, &SlotsFile::kFile,  &HeroFile::kFile,   &ItemFile::kFile,  &HouseFile::kFile,
        &QuestFile::kFile,    &ArenaFile::kFile,  &WarBagFile::kFile, &WorldFile::kFile, &RankFile::kFile,
        &ShopStockFile::kFile,
    };
    return kFiles;
}

const SavedFile* SavedFiles::byRequest(int code) {
    // Rows without a save request carry 0, so a search for 0 would otherwise return the first of
    // them.
    if (code == 0) return nullptr;
    for (const SavedFile* f : all())
        if (f->request == code) return f;
    return nullptr;
}

std::string SavedFile::fileName(int characterId) const {
    return perCharacter ? SavedFiles::characterName(name, characterId) : SavedFiles::sharedName(name);
}

namespace {

// The prefix, the kind, the tail (empty, or "_" and the character's id) and
// ".xml", built in one block: a start makes a name for every file it reads.
std::string savedName(const std::string& kind, std::string_view tail) {
    static constexpr std::string_view kPrefix = SavedFiles::kNamePrefix;
    static constexpr std::string_view kExtension = ".xml";
    std::string name;
    name.reserve(kPrefix.size() + kind.size() + tail.size() + kExtension.size());
    name.append(kPrefix).append(kind).append(tail).append(kExtension);
    return name;
}

}  // namespace

std::string SavedFiles::sharedName(const std::string& kind) { return savedName(kind, {}); }

std::string SavedFiles::characterName(const std::string& kind, int id) {
    // to_chars writes no terminator, so the length comes from its end pointer. Id 2 gives "_2";
    // the longest 32-bit id takes 11 characters of the 15 left.
    char tail[16] = {'_'};
    const char* end = std::to_chars(tail + 1, tail + sizeof tail, id).ptr;
    return savedName(kind, std::string_view(tail, static_cast<size_t>(end - tail)));
}
