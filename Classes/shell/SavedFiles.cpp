/*
 * Gathers the descriptions that the individual file classes define into one ordered table, finds a
 * row by its save request code, and builds file names from a row's name and its per-character
 * flag.
 */
#include "shell/SavedFiles.h"

#include "shell/ArenaFile.h"
#include "shell/HeroFile.h"
#include "shell/HouseFile.h"
#include "shell/ItemFile.h"
#include "shell/QuestFile.h"
#include "shell/RankFile.h"
#include "shell/SettingsFile.h"
#include "shell/ShopStockFile.h"
#include "shell/SlotsFile.h"
#include "shell/WarBagFile.h"
#include "shell/WorldFile.h"

const std::vector<const SavedFile*>& SavedFiles::all() {
    // Built on the first call and kept for the whole run; it holds only addresses, so each row
    // stays with its own class.
    static const std::vector<const SavedFile*> kFiles = {
        &SettingsFile::kFile, &SlotsFile::kFile,  &HeroFile::kFile,   &ItemFile::kFile,  &HouseFile::kFile,
        &QuestFile::kFile,    &ArenaFile::kFile,  &WarBagFile::kFile, &WorldFile::kFile, &RankFile::kFile,
        &ShopStockFile::kFile,
    };
    return kFiles;
}

const SavedFile* SavedFiles::byRequest(int code) {
    // Rows that no request writes carry 0, so without this test code 0 would match the first of
    // them.
    if (code == 0) return nullptr;
    for (const SavedFile* f : all())
        if (f->request == code) return f;
    return nullptr;
}

std::string SavedFile::fileName(int characterId) const {
    return perCharacter ? SavedFiles::characterName(name, characterId) : SavedFiles::sharedName(name);
}

std::string SavedFiles::sharedName(const std::string& kind) { return kNamePrefix + kind + ".xml"; }

std::string SavedFiles::characterName(const std::string& kind, int id) {
    // The id is written in plain decimal without padding, so "item" with 3 ends in "item_3.xml".
    return kNamePrefix + kind + "_" + std::to_string(id) + ".xml";
}
