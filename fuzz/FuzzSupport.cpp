#include "FuzzSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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

void putShippedAssets(MemoryFileSystem& fs) {
    for (const auto& [name, bytes] : shippedTables()) fs.putAsset(name, bytes);
}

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

void putLaunchedFolder(MemoryFileSystem& fs, const std::string& except) {
    for (const auto& [name, bytes] : launchedFolder())
        if (name != except) fs.putSaved(name, bytes);
}

void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

namespace {

// Every file the store wrote must read back whole and of the record form
// (one as the launched folder holds it was checked when that was made).
void checkWritten(const MemoryFileSystem& fs) {
    const std::string& saves = fs.writablePath();
    const auto& launched = launchedFolder();
    for (const auto& [path, bytes] : fs.files()) {
        if (path.rfind(saves, 0) != 0) continue;
        if (path.find(".corrupt") != std::string::npos) continue;  // kept aside as found
        auto same = launched.find(path.substr(saves.size()));
        if (same != launched.end() && same->second == bytes) continue;
        pugi::xml_document doc;
        std::string why;
        if (!SaveFile::parse(bytes, doc, &why)) fail("the store wrote a damaged file", path + ": " + why);
    }
}

}  // namespace

// The text table and the catalogs of the shipped tables, read once.
const PlayerClass& shippedCatalogs() {
    static const PlayerClass loaded = [] {
        MemoryFileSystem fs;
        putShippedAssets(fs);
        PlayerClass p;
        LoadClass(fs).setPlayer(nullptr, &p);
        return p;
    }();
    return loaded;
}

namespace {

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

// The kinds a round reads for the focus once the character is open, in the
// order a start reads them: every one for the save slots; a hero or item
// file with the files its heroes' battle bonuses read; else the focus's own
// kind.
std::vector<const SavedFile*> kindsToRead(const Focus& focus) {
    std::vector<const SavedFile*> out;
    const SavedFile* k = focus.kind;
    const bool heroes = k == &HeroFile::kFile || k == &ItemFile::kFile;
    for (ReadAt when : {ReadAt::PlayedStart, ReadAt::CharacterStart, ReadAt::Asked})
        for (const SavedFile* file : SavedFiles::all()) {
            if (file->readAt != when || !file->read) continue;
            const bool wanted = k == &SlotsFile::kFile || file == k ||
                                (heroes && (file == &HeroFile::kFile || file == &ItemFile::kFile ||
                                            file == &HouseFile::kFile));
            if (wanted) out.push_back(file);
        }
    return out;
}

}  // namespace

void runStore(MemoryFileSystem& fs, const Focus& focus) {
    eng::Random random(7);
    eng::ManualClock clock;
    PlayerClass player;
    SaveStore store(fs);
    if (focus.catalog) {
        store.iniPlayer(player);
    } else {
        fs.removeStaleTemporaries(SavedFiles::kNamePrefix);
        for (const SavedFile* file : SavedFiles::all())
            if (file->readAt == ReadAt::Launch) store.read(*file, player);
        // The texts are left out: no rule of the round shows one.
        const PlayerClass& shipped = shippedCatalogs();
        player.heroCatalog = shipped.heroCatalog;
        player.itemCatalog = shipped.itemCatalog;
        player.skillCatalog = shipped.skillCatalog;
    }
    player.rivalNames = {"Rival Alpha", "Rival Beta", "Rival Gamma"};
    const bool whole = focus.kind == &SlotsFile::kFile;
    if (player.slots.size() >= 2) {
        player.beginCharacter(player.slots[1]);
        const std::vector<const SavedFile*> kinds = kindsToRead(focus);
        // The files read when asked for are read by their own readers there too.
        for (const SavedFile* file : kinds) store.read(*file, player);
        const bool ranking = whole || focus.kind == &RankFile::kFile ||
                             (focus.catalog && std::string_view(focus.catalog) == LoadClass::kHeroTable);
        if (ranking) RankClass(store, random, clock).setPlayer(&player);
        if (!player.heroes.empty()) heroBonuses(player, random);

        if (whole) {
            for (const SavedFile* file : SavedFiles::all())
                if (file->write) store.save(*file, player);
        } else {
            // The focus's kind too when only its writer reaches the input
            // (the settings; the shop's stock, written over the item catalog's copy).
            const SavedFile* k = focus.kind;
            if (k && k->write && std::find(kinds.begin(), kinds.end(), k) == kinds.end()) store.save(*k, player);
            for (const SavedFile* file : kinds)
                if (file->write) store.save(*file, player);
        }
        if (ranking) RankFile::save(store, player.ranking);
    } else {
        store.save(SettingsFile::kFile, player);
    }
    checkWritten(fs);
}

}  // namespace fuzz
