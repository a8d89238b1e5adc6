#include "FuzzSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string_view>

#include "base/Clock.h"
#include "base/Log.h"
#include "base/Random.h"
#include "battle/ControlHeroAddUpc.h"
#include "battle/MonterObject.h"
#include "shell/save/HeroFile.h"
#include "shell/save/HouseFile.h"
#include "shell/save/ItemFile.h"
#include "shell/rules/LoadClass.h"
#include "shell/model/PlayerClass.h"
#include "shell/rules/RankClass.h"
#include "shell/save/RankFile.h"
#include "shell/save/SaveFile.h"
#include "shell/save/SaveStore.h"
#include "shell/save/SavedFiles.h"
#include "shell/save/SettingsFile.h"
#include "shell/save/SlotsFile.h"
#include "support/MemoryFileSystem.h"

namespace fuzz {

void silenceLog() {
    static const bool done = [] {
        eng::log::setSink([](eng::LogLevel, const std::string&) {});
        return true;
    }();
    (void)done;
}

Split split(const uint8_t* data, size_t size, size_t choices) {
    Split s;
    if (size == 0 || choices == 0) return s;
    s.choice = data[0] % choices;
    s.payload = std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1);
    return s;
}

const std::vector<std::pair<std::string, std::string>>& shippedTables() {
    static const std::vector<std::pair<std::string, std::string>> tables = [] {
        std::vector<std::pair<std::string, std::string>> out;
        for (const char* kind : {"cf", "data", "text", "hero", "item", "skill", "quest", "house", "board", "world",
                                 "rank"}) {
            const std::string name = std::string("belqorin5") + kind + ".xml";
            std::ifstream in(std::string(BELQ_SOURCE_DIR) + "/assets/" + name, std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            if (!in) {
                std::fprintf(stderr, "fuzz: the shipped table %s cannot be read\n", name.c_str());
                std::abort();
            }
            out.emplace_back(name, bytes.str());
        }
        return out;
    }();
    return tables;
}

namespace {

void putShippedAssets(MemoryFileSystem& fs) {
    for (const auto& [name, bytes] : shippedTables()) fs.putAsset(name, bytes);
}

// The save folder a first launch on the shipped tables leaves (the
// settings and the save slots made from their templates, the catalog
// copies), by file name, made once.
const std::map<std::string, std::string>& launchedFolder() {
    static const std::map<std::string, std::string> folder = [] {
        MemoryFileSystem fs;
        putShippedAssets(fs);
        {
            PlayerClass p;
            SaveStore(fs).iniPlayer(p);
        }
        std::map<std::string, std::string> out;
        for (const auto& [path, bytes] : fs.files())
            if (fs.inWritable(path)) out[path.substr(fs.writablePath().size())] = bytes;
        return out;
    }();
    return folder;
}

}  // namespace

std::shared_ptr<const LayeredFileSystem::Lower> launchedFiles() {
    static const std::shared_ptr<const LayeredFileSystem::Lower> files = [] {
        MemoryFileSystem fs;
        putShippedAssets(fs);
        for (const auto& [name, bytes] : launchedFolder()) {
            pugi::xml_document doc;
            std::string why;
            if (!SaveFile::parse(bytes, doc, &why)) fail("a first launch wrote a damaged file", name + ": " + why);
            fs.putSaved(name, bytes);
        }
        return std::make_shared<const LayeredFileSystem::Lower>(fs.files());
    }();
    return files;
}

void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

namespace {

// Every file the store wrote must read back whole and of the record form
// (one as the launched folder holds it was checked when that was made; so
// was a damaged one it kept aside, as found; a file the input put and the
// store left as it was is the input's, not the store's).
void checkWritten(const LayeredFileSystem& fs) {
    for (const auto& [path, bytes] : fs.changed()) {
        if (!fs.inWritable(path)) continue;
        if (path.find(".corrupt") != std::string::npos) continue;
        if (fs.asPut(path)) continue;
        const std::string* launched = fs.lower(path);
        if (launched && *launched == bytes) continue;
        pugi::xml_document doc;
        std::string why;
        if (!SaveFile::parse(bytes, doc, &why)) fail("the store wrote a damaged file", path + ": " + why);
    }
}

// The text table and the catalogs of the shipped tables, read once, their
// records made (a copy of a dictionary whose fill is still deferred would
// make them again on every input).
const PlayerClass& shippedCatalogs() {
    static const PlayerClass loaded = [] {
        MemoryFileSystem fs;
        putShippedAssets(fs);
        PlayerClass p;
        LoadClass(fs).setPlayer(nullptr, &p);
        (void)p.heroCatalog.size();
        (void)p.itemCatalog.size();
        (void)p.skillCatalog.size();
        return p;
    }();
    return loaded;
}

// The model a start-up on the launched folder gives (its settings and save
// slots, the shipped catalogs), made once: an input that none of those
// files is or reaches starts from a copy of it.
const PlayerClass& launchedModel() {
    static const PlayerClass launched = [] {
        LayeredFileSystem fs(launchedFiles());
        PlayerClass p;
        SaveStore store(fs);
        for (const SavedFile* file : SavedFiles::all())
            if (file->readAt == ReadAt::Launch) store.read(*file, p);
        const PlayerClass& shipped = shippedCatalogs();
        p.heroCatalog = shipped.heroCatalog;
        p.itemCatalog = shipped.itemCatalog;
        p.skillCatalog = shipped.skillCatalog;
        return p;
    }();
    return launched;
}

// The battle's set-up rules on every owned hero, as a battle would.
void heroBonuses(PlayerClass& player, eng::Random& random) {
    ControlHeroAddUpc bonus;
    bonus.setPlayer(&player);
    for (const auto& h : player.heroes) {
        if (!h) continue;
        MonterObject unit;
        unit.upc[1] = h->upc1;
        unit.upc[3] = h->upc3;
        unit.upc[8] = h->upc8;
        bonus.addHero(*h, unit);
        unit.refillWait(random);
    }
}

// The kinds a round reads for a focus on kind k once the character is open, in the
// order a start reads them: for a hero or item file, the hero and item
// files with the houses, all of which the heroes' battle bonuses read; for
// the save slots the hero and item files, a played slot's own (their
// readers and writers look at the open slot's id, as every kind's do; the
// other kinds are reached by their own files' inputs); else the focus's own
// kind.
std::vector<const SavedFile*> kindsFor(const SavedFile* k) {
    std::vector<const SavedFile*> out;
    const bool heroes = k == &HeroFile::kFile || k == &ItemFile::kFile;
    for (ReadAt when : {ReadAt::PlayedStart, ReadAt::CharacterStart, ReadAt::Asked})
        for (const SavedFile* file : SavedFiles::all()) {
            if (file->readAt != when || !file->read) continue;
            const bool wanted = file == k || (k == &SlotsFile::kFile && file->readAt == ReadAt::PlayedStart) ||
                                (heroes && (file == &HeroFile::kFile || file == &ItemFile::kFile ||
                                            file == &HouseFile::kFile));
            if (wanted) out.push_back(file);
        }
    return out;
}

// The same, worked out once per kind.
const std::vector<const SavedFile*>& kindsToRead(const Focus& focus) {
    static const std::map<const SavedFile*, std::vector<const SavedFile*>> kByKind = [] {
        std::map<const SavedFile*, std::vector<const SavedFile*>> out;
        out[nullptr] = kindsFor(nullptr);
        for (const SavedFile* file : SavedFiles::all()) out[file] = kindsFor(file);
        return out;
    }();
    return kByKind.at(focus.kind);
}

// A ranking file of one blank row, where a fresh one holds RankFile::kRows:
// what an input reaches of the ranking through the hero catalog or the
// open slot's level (a rival named, its heroes drawn, aged by the level)
// is reached by one rival as by thirty.
const std::string& oneBlankRival() {
    static const std::string bytes = [] {
        pugi::xml_document doc;
        RankObject blank;
        blank.id = 1;
        RankFile::fields().append(doc.append_child("at").append_child("a"), blank);
        return SaveFile::serialise(doc);
    }();
    return bytes;
}

}  // namespace

void runStore(LayeredFileSystem& fs, const Focus& focus) {
    // Every round draws from the same seed: a copy of one seeded once.
    static const eng::Random kSeeded(7);
    eng::Random random = kSeeded;
    eng::ManualClock clock;
    SaveStore store(fs);
    // The start-up on the launched folder gave this model; what of it the
    // input reaches is read again, by the start-up's own readers.
    PlayerClass player = launchedModel();
    for (auto& slot : player.slots)
        if (slot) slot = std::make_shared<CharObject>(*slot);  // the input's own: rules may change them
    const SavedFile* k = focus.kind;
    if (focus.catalog) {
        // The text table and the catalogs, from their copies and tables.
        LoadClass(fs).setPlayer(nullptr, &player);
        // The input's catalog makes its records now, as the game's first
        // look at it does (the rules below need not look); the item
        // catalog's first look also checks the heroes' grades.
        const std::string_view catalog(focus.catalog);
        if (catalog == LoadClass::kHeroTable) (void)player.heroCatalog.size();
        if (catalog == LoadClass::kHeroTable || catalog == LoadClass::kItemTable) (void)player.itemCatalog.size();
        if (catalog == LoadClass::kSkillTable) (void)player.skillCatalog.size();
    } else if (k && k->readAt == ReadAt::Launch) {
        store.read(*k, player);
    } else if (k && k->readAt == ReadAt::PlayedStart) {
        // A slot whose hero or item file holds records is a played one.
        store.read(SlotsFile::kFile, player);
    }
    player.rivalNames = {"Rival Alpha", "Rival Beta", "Rival Gamma"};
    if (player.slots.size() >= 2) {
        player.beginCharacter(player.slots[1]);
        const std::vector<const SavedFile*>& kinds = kindsToRead(focus);
        // The files read when asked for are read by their own readers there too.
        for (const SavedFile* file : kinds) store.read(*file, player);
        // The ranking reads of the open slot its level alone: the save
        // slots reach it with a level other than the launched slot's, by
        // which the rank file's inputs age the rivals.
        const bool ranking =
            (focus.kind == &SlotsFile::kFile && player.character->lv != launchedModel().slots[1]->lv) ||
            focus.kind == &RankFile::kFile ||
            (focus.catalog && std::string_view(focus.catalog) == LoadClass::kHeroTable);
        if (ranking && k != &RankFile::kFile) fs.putSaved(RankFile::kFile.fileName(), oneBlankRival());
        if (ranking) RankClass(store, random, clock).setPlayer(&player);
        if (!player.heroes.empty()) heroBonuses(player, random);

        // What the input reached is saved: its own kind (the settings and the
        // shop's stock, written over the item catalog's copy, are reached by
        // their writers alone) and, with the save slots, the kinds read by
        // the open slot's id. The other kinds read hold what the launched
        // folder and their data tables gave them, and no rule of the round
        // changes them.
        if (k && k->write && std::find(kinds.begin(), kinds.end(), k) == kinds.end()) store.save(*k, player);
        for (const SavedFile* file : kinds)
            if (file->write && (file == k || k == &SlotsFile::kFile)) store.save(*file, player);
        if (ranking) RankFile::save(store, player.ranking);
    } else {
        store.save(SettingsFile::kFile, player);
    }
    checkWritten(fs);
}

}  // namespace fuzz
