#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "base/Clock.h"
#include "base/Log.h"
#include "base/Random.h"
#include "battle/ControlHeroAddUpc.h"
#include "battle/MonterObject.h"
#include "shell/LoadClass.h"
#include "shell/PlayerClass.h"
#include "shell/RankClass.h"
#include "shell/SaveFile.h"
#include "shell/RankFile.h"
#include "shell/SaveStore.h"
#include "shell/SavedFiles.h"
#include "shell/SettingsFile.h"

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

void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

namespace {

// Every file the store wrote must read back whole and of the record form.
void checkWritten(const MemoryFileSystem& fs) {
    const std::string& saves = fs.writablePath();
    for (const auto& [path, bytes] : fs.files()) {
        if (path.rfind(saves, 0) != 0) continue;
        if (path.find(".corrupt") != std::string::npos) continue;  // kept aside as found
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

void runStore(MemoryFileSystem& fs, bool tables) {
    eng::Random random(7);
    eng::ManualClock clock;
    PlayerClass player;
    SaveStore store(fs);
    if (tables) {
        store.iniPlayer(player);
    } else {
        fs.removeStaleTemporaries(SavedFiles::kNamePrefix);
        for (const SavedFile* file : SavedFiles::all())
            if (file->readAt == ReadAt::Launch) store.read(*file, player);
        const PlayerClass& shipped = shippedCatalogs();
        player.texts = shipped.texts;
        player.heroCatalog = shipped.heroCatalog;
        player.itemCatalog = shipped.itemCatalog;
        player.skillCatalog = shipped.skillCatalog;
    }
    player.rivalNames = {"Rival Alpha", "Rival Beta", "Rival Gamma"};
    if (player.slots.size() >= 2) {
        player.beginCharacter(player.slots[1]);
        store.readKinds(ReadAt::PlayedStart, player);
        store.readKinds(ReadAt::CharacterStart, player);
        // The files read when asked for, by their own readers where they have one.
        for (const SavedFile* file : SavedFiles::all())
            if (file->readAt == ReadAt::Asked && file->read) store.read(*file, player);
        RankClass(store, random, clock).setPlayer(&player);

        // The battle's set-up rules on every owned hero, as a battle would.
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

        for (const SavedFile* file : SavedFiles::all())
            if (file->write) store.save(*file, player);
        RankFile::save(store, player.ranking);
    } else {
        store.save(SettingsFile::kFile, player);
    }
    checkWritten(fs);
}

}  // namespace fuzz
