#include "shell/SavedFiles.h"

#include "shell/PlayerClass.h"
#include "shell/SaveRequest.h"
#include "shell/SaveStore.h"

namespace {

using S = SaveStore;
using P = PlayerClass;

// A reader that makes what it lacks and keeps a damaged file aside: false when it had to.
template <void (SaveStore::*Read)(PlayerClass&)>
bool readKeepingAside(S& s, P& p) {
    const size_t before = s.keptAside().size();
    (s.*Read)(p);
    return s.keptAside().size() == before;
}

const std::vector<SavedFile> kFiles = {
    {SaveKind::Characters, "data", false, S::kDataTemplate, SaveRequest::kCharacters, true,
     readKeepingAside<&S::readSlots>,
     [](S& s, const P& p) { return s.saveData(p.slots); }},
    {SaveKind::Heroes, "hero", true, nullptr, SaveRequest::kHeroes, true,
     [](S& s, P& p) { return s.readHeroes(p); },
     [](S& s, const P& p) { return s.saveHeroOpen(p); }},
    {SaveKind::Items, "item", true, nullptr, SaveRequest::kItems, true,
     [](S& s, P& p) { return s.readItems(p); },
     [](S& s, const P& p) { return s.saveItemOpen(p); }},
    {SaveKind::Houses, "house", true, S::kHouseTemplate, SaveRequest::kHouses, true,
     [](S& s, P& p) { return s.readHouses(p); },
     [](S& s, const P& p) { return s.saveHouseOpen(p); }},
    {SaveKind::Quests, "quest", true, S::kQuestTemplate, 0, true,
     [](S& s, P& p) { return s.readQuests(p); },
     [](S& s, const P& p) { return s.saveArchiOpen(p); }},
    {SaveKind::Arena, "board", true, S::kBoardTemplate, SaveRequest::kArena, true,
     [](S& s, P& p) { return s.readArena(p); },
     [](S& s, const P& p) { return s.saveBoardOpen(p); }},
    {SaveKind::WarBag, "iteminbag", true, nullptr, SaveRequest::kWarBag, true,
     readKeepingAside<&S::loadItemIn>,
     [](S& s, const P& p) { return s.saveItemIn(p); }},
    {SaveKind::Settings, "cf", false, S::kSettingsTemplate, SaveRequest::kSettings, false,
     readKeepingAside<&S::readSettings>,
     [](S& s, const P& p) { return s.saveConfig(p); }},
    {SaveKind::Worlds, "world", true, S::kWorldTemplate, 0, false, [](S& s, P& p) { return s.readWorlds(p); },
     nullptr},
    {SaveKind::Ranking, "rank", false, nullptr, 0, false, nullptr, nullptr},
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
    return f.perCharacter ? SaveStore::characterFileName(f.name, characterId) : SaveStore::fileName(f.name);
}
