#include "shell/SavedFiles.h"

#include "shell/SaveRequest.h"

namespace {

using F = SavedFiles;

const std::vector<SavedFile> kFiles = {
    {SaveKind::Characters, "data", false, F::kDataTemplate, SaveRequest::kCharacters, true, true},
    {SaveKind::Heroes, "hero", true, nullptr, SaveRequest::kHeroes, true, true},
    {SaveKind::Items, "item", true, nullptr, SaveRequest::kItems, true, true},
    {SaveKind::Houses, "house", true, F::kHouseTemplate, SaveRequest::kHouses, true, true},
    {SaveKind::Quests, "quest", true, F::kQuestTemplate, 0, true, true},
    {SaveKind::Arena, "board", true, F::kBoardTemplate, SaveRequest::kArena, true, true},
    {SaveKind::WarBag, "iteminbag", true, nullptr, SaveRequest::kWarBag, true, true},
    {SaveKind::Settings, "cf", false, F::kSettingsTemplate, SaveRequest::kSettings, false, true},
    {SaveKind::Worlds, "world", true, F::kWorldTemplate, 0, false, false},
    {SaveKind::Ranking, "rank", false, nullptr, 0, false, false},
};

}  // namespace

const std::vector<SavedFile>& SavedFiles::all() { return kFiles; }

const SavedFile& SavedFiles::of(SaveKind kind) {
    for (const SavedFile& f : kFiles)
        if (f.kind == kind) return f;
    return kFiles.front();  // every kind has a row
}

const SavedFile* SavedFiles::byRequest(int code) {
    if (code == 0) return nullptr;
    for (const SavedFile& f : kFiles)
        if (f.request == code) return &f;
    return nullptr;
}

std::string SavedFiles::fileName(SaveKind kind, int characterId) {
    const SavedFile& f = of(kind);
    return f.perCharacter ? characterName(f.name, characterId) : sharedName(f.name);
}

std::string SavedFiles::sharedName(const std::string& kind) { return kNamePrefix + kind + ".xml"; }

std::string SavedFiles::characterName(const std::string& kind, int id) {
    return kNamePrefix + kind + "_" + std::to_string(id) + ".xml";
}
