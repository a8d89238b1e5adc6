// Start-up tables: the game reading its text table, the three catalogs, the
// settings, the save slots and one played character's files (what a boot and
// a character start read), beside the cheapest known way to read the same
// bytes into pugixml documents: each of those files read whole by plain
// POSIX calls into a block from pugixml's allocator, which the document
// takes over and parses in place, with the options the game parses with
// (the defaults). pugixml's own load_file of the same files is printed
// beside it (it costs a little more: stdio, a seek for the size). The ratio
// is what the game's reading costs on top of the XML parse itself, once in
// time (medians of interleaved runs) and once in instructions (callgrind,
// the bench running itself as a child).

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "BenchProcess.h"
#include "BenchRegistry.h"
#include "BenchTiming.h"
#include "app/AppDelegate.h"
#include "base/FileSystem.h"
#include "base/Log.h"
#include "shell/rules/LoadClass.h"
#include "shell/model/PlayerClass.h"
#include "shell/save/SaveStore.h"
#include "shell/save/HeroFile.h"
#include "shell/save/ItemFile.h"
#include "shell/save/SlotsFile.h"
#include "shell/save/WarBagFile.h"

namespace bench {

// Boot and a played character's start as the game does them, into the
// given model. The count it gives looks only at what a start fills at once
// (the catalogs and the character's quest, house and arena records are read
// at their first use: see tablesDeferredSide).
inline size_t loadAsTheGameDoes(eng::FileSystem& files, PlayerClass& player) {
    SaveStore store(files);
    store.iniPlayer(player);
    if (player.slots.empty()) return 0;
    player.beginCharacter(player.slots.front());
    store.readKinds(ReadAt::PlayedStart, player);
    store.readKinds(ReadAt::CharacterStart, player);
    store.read(WarBagFile::kFile, player);
    return player.texts.size() + player.slots.size() + player.heroes.size() + player.store.size() +
           player.worlds.size();
}

// The same on files already made. Out of line and named, so callgrind can count it.
__attribute__((noinline)) size_t tablesGameSide(eng::FileSystem& files, PlayerClass& player) {
    return loadAsTheGameDoes(files, player);
}

// What a start leaves to the first use: the catalogs, the character's
// quest, house and arena records and every text's attributes, read from the
// documents the start parsed and checked.
__attribute__((noinline)) size_t tablesDeferredSide(PlayerClass& player) {
    size_t seen = player.heroCatalog.size() + player.itemCatalog.size() + player.skillCatalog.size() +
                  player.quests.size() + player.houses.size() + player.entrants.size();
    for (size_t k = 0; k < player.texts.size(); ++k)
        seen += static_cast<unsigned char>(player.getText(static_cast<int>(k))[0]);
    return seen;
}

// One file read whole by plain POSIX calls into a block from pugixml's
// allocator, which the document takes over and parses in place.
inline bool bareParse(const std::string& path, pugi::xml_document& doc) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st{};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return false;
    }
    const size_t size = static_cast<size_t>(st.st_size);
    char* block = static_cast<char*>(pugi::get_memory_allocation_function()(size + 1));
    size_t got = 0;
    while (block && got < size) {
        const ssize_t n = ::read(fd, block + got, size - got);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    return block && doc.load_buffer_inplace_own(block, got, pugi::parse_default, pugi::encoding_auto);
}

// The same files read and parsed by pugixml alone, the cheapest way known,
// into the given documents.
__attribute__((noinline)) size_t tablesBareSide(const std::vector<std::string>& paths,
                                                std::vector<std::unique_ptr<pugi::xml_document>>& docs) {
    size_t parsed = 0;
    for (const std::string& p : paths) {
        docs.push_back(std::make_unique<pugi::xml_document>());
        if (bareParse(p, *docs.back())) ++parsed;
    }
    return parsed;
}

// The same by pugixml's own load_file.
__attribute__((noinline)) size_t tablesLoadFileSide(const std::vector<std::string>& paths,
                                                    std::vector<std::unique_ptr<pugi::xml_document>>& docs) {
    size_t parsed = 0;
    for (const std::string& p : paths) {
        docs.push_back(std::make_unique<pugi::xml_document>());
        if (docs.back()->load_file(p.c_str(), pugi::parse_default, pugi::encoding_auto)) ++parsed;
    }
    return parsed;
}

// The floor of any reader of these documents: the same parse, then every
// attribute of every record visited once through pugixml's interface
// (its name and value looked at), nothing stored.
__attribute__((noinline)) size_t tablesWalkSide(const std::vector<std::string>& paths,
                                                std::vector<std::unique_ptr<pugi::xml_document>>& docs) {
    size_t seen = 0;
    for (const std::string& p : paths) {
        docs.push_back(std::make_unique<pugi::xml_document>());
        if (!bareParse(p, *docs.back())) continue;
        for (pugi::xml_node a = docs.back()->first_child().first_child(); a; a = a.next_sibling())
            for (pugi::xml_attribute t = a.first_attribute(); t; t = t.next_attribute())
                seen += static_cast<unsigned char>(t.name()[0]) + static_cast<unsigned char>(t.value()[0]);
    }
    return seen;
}

// The launch's check of the asset tables, before the game is built: every
// table and template read, parsed and its form and ids looked at once more
// (the game then reads the copies and the text table again). Not a part of
// the tables' figure above; printed beside it.
__attribute__((noinline)) size_t tablesLaunchCheckSide(const eng::FileSystem& files) {
    std::string why;
    return AppDelegate::damagedTable(files, &why).size() + why.size() + 1;
}

}  // namespace bench

namespace {

// A save folder the game has started in once, and the files a start reads.
struct TableFiles {
    std::string dir;
    std::unique_ptr<eng::FileSystem> files;
    std::vector<std::string> paths;
    size_t bytes = 0;
    bool ok = false;

    TableFiles() {
        char tmpl[] = "/tmp/belq_bench_tables_XXXXXX";
        if (!mkdtemp(tmpl)) return;
        dir = tmpl;
        files = std::make_unique<eng::FileSystem>(BELQ_BENCH_ASSETS, dir + "/");
        // The first run makes the save files from their templates and
        // plays the first slot's first start (a hero and two stacks), so the
        // start measured is a played character's, as a player's is.
        {
            SaveStore store(*files);
            PlayerClass first;
            store.iniPlayer(first);
            if (first.slots.empty() || first.heroCatalog.empty() || first.itemCatalog.empty()) return;
            first.beginCharacter(first.slots.front());
            auto hero = std::make_shared<HeroObject>();
            hero->id = first.character->hero1;
            hero->idrd = 1;
            hero->lv = 1;
            hero->status = 5;
            first.heroes.push_back(std::move(hero));
            for (int k = 0; k < 2; ++k) {
                auto item = std::make_shared<ItemObject>();
                item->id = first.itemCatalog.items()[static_cast<size_t>(k)]->id;
                item->idrd = k + 1;
                item->count = 3;
                item->lv = 1;
                first.store.push_back(std::move(item));
            }
            store.save(HeroFile::kFile, first);
            store.save(ItemFile::kFile, first);
            first.character->iscreate = true;
            store.save(SlotsFile::kFile, first);
            store.readKinds(ReadAt::CharacterStart, first);
            store.read(WarBagFile::kFile, first);
        }
        PlayerClass check;
        if (bench::loadAsTheGameDoes(*files, check) == 0 || check.heroes.empty()) return;
        // The same bytes: the text table from the assets, every save file from the writable directory.
        paths.push_back(files->assetPath(LoadClass::kTextTable));
        for (const auto& e : std::filesystem::directory_iterator(dir)) paths.push_back(e.path().string());
        for (const std::string& p : paths) bytes += std::filesystem::file_size(p);
        ok = true;
    }
    ~TableFiles() {
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
};

void benchTables() {
    eng::LogSink previous = eng::log::setSink([](eng::LogLevel, const std::string&) {});
    TableFiles t;
    if (!t.ok) {
        eng::log::setSink(previous);
        std::printf("tables: nothing loaded from %s (build the assets first)\n", BELQ_BENCH_ASSETS);
        return;
    }
    size_t sink = 0;
    // The models and documents are let go outside the timing.
    std::vector<std::unique_ptr<PlayerClass>> models;
    std::vector<std::unique_ptr<pugi::xml_document>> docs;
    auto game = [&] {
        models.push_back(std::make_unique<PlayerClass>());
        sink += bench::tablesGameSide(*t.files, *models.back());
    };
    auto bare = [&] { sink += bench::tablesBareSide(t.paths, docs); };
    auto loadFile = [&] { sink += bench::tablesLoadFileSide(t.paths, docs); };
    auto letGo = [&] {
        models.clear();
        docs.clear();
    };
    const bench::Paired time = bench::interleaved(game, bare, 200, letGo);
    const bench::Paired library = bench::interleaved(loadFile, bare, 200, letGo);
    eng::log::setSink(previous);
    std::printf("tables and save store, %zu files (%zu bytes): game %.0f us, bare read and in-place parse %.0f us, "
                "ratio %.2f (median of 200 interleaved pairs; the records read at their first use are not in the "
                "game's figure, see the instructions; checksum %zu); pugixml's load_file of the same files %.0f us "
                "(%.2f of the bare read, another 200 pairs)\n  command: %s\n",
                t.paths.size(), t.bytes, time.a, time.b, time.ratio, sink, library.a, library.ratio,
                bench::commandLine({bench::selfPath(), "tables_vs_pugixml"}).c_str());
}

// The helper callgrind runs: one warm-up of each side, then ten of each.
void tablesOnce() {
    eng::LogSink previous = eng::log::setSink([](eng::LogLevel, const std::string&) {});
    TableFiles t;
    size_t sink = 0;
    if (t.ok) {
        for (int round = 0; round < 11; ++round) {
            PlayerClass model;
            std::vector<std::unique_ptr<pugi::xml_document>> docs;
            sink += bench::tablesGameSide(*t.files, model);
            sink += bench::tablesDeferredSide(model);
            sink += bench::tablesBareSide(t.paths, docs);
            sink += bench::tablesWalkSide(t.paths, docs);
            sink += bench::tablesLoadFileSide(t.paths, docs);
            sink += bench::tablesLaunchCheckSide(*t.files);
        }
    }
    eng::log::setSink(previous);
    std::printf("%zu\n", sink);
}

void benchTablesInstructions() {
    const bench::Instructions n =
        bench::callgrind({bench::selfPath(), "tables_once"},
                         {"bench::tablesGameSide(", "bench::tablesBareSide(", "bench::tablesWalkSide(",
                          "bench::tablesDeferredSide(", "bench::tablesLoadFileSide(", "bench::tablesLaunchCheckSide("});
    if (!n.ok || n.inside[1] == 0) {
        std::printf("tables in instructions: callgrind gave no count (is valgrind installed?)\n");
        return;
    }
    // Eleven calls of each, on files the helper's first start made.
    const double game = n.inside[0] / 11.0, bare = n.inside[1] / 11.0, walk = n.inside[2] / 11.0,
                 deferred = n.inside[3] / 11.0;
    std::printf("tables and save store in instructions (callgrind, 11 calls each): game %.0f, bare read and in-place "
                "parse %.0f, ratio %.2f; the records a start leaves to their first use (catalogs, quests, houses, arena, "
                "the texts' attributes) "
                "cost %.0f more then (with them %.2f); the same parse then a visit of every attribute, storing "
                "nothing, %.0f (%.2f); pugixml's load_file of the same files %.0f (%.2f of the bare read)"
                "; the launch's own check of the asset tables before the game is built, which reads and parses "
                "each of them once more, %.0f (%.2f of the bare read of the files above; not in the game's "
                "figure)\n"
                "  command: %s\n",
                game, bare, game / bare, deferred, (game + deferred) / bare, walk, walk / bare,
                n.inside[4] / 11.0, n.inside[4] / 11.0 / bare, n.inside[5] / 11.0, n.inside[5] / 11.0 / bare,
                n.command.c_str());
}

bench::Register tables("tables_vs_pugixml", benchTables);
bench::Register tablesInstructions("tables_instructions", benchTablesInstructions);
bench::RegisterHelper tablesHelper("tables_once", tablesOnce);

}  // namespace
