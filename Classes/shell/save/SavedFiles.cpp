#include "shell/save/SavedFiles.h"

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
    static const std::vector<const SavedFile*> kFiles = {
        &SettingsFile::kFile, &SlotsFile::kFile,  &HeroFile::kFile,   &ItemFile::kFile,  &HouseFile::kFile,
        &QuestFile::kFile,    &ArenaFile::kFile,  &WarBagFile::kFile, &WorldFile::kFile, &RankFile::kFile,
        &ShopStockFile::kFile,
    };
    return kFiles;
}

const SavedFile* SavedFiles::byRequest(int code) {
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
    return kNamePrefix + kind + "_" + std::to_string(id) + ".xml";
}
