// Start-up tables: the game reading its text table, the three catalogs, the
// settings, the save slots and one character's files (what a boot and a
// character start read), beside a bare pugixml parse of the same files'
// bytes read the same way. The ratio is what the game's record reading
// costs on top of the XML parse itself.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "BenchRegistry.h"
#include "BenchTiming.h"
#include "base/FileSystem.h"
#include "base/Log.h"
#include "shell/LoadClass.h"
#include "shell/PlayerClass.h"
#include "shell/SaveStore.h"
#include "shell/WarBagFile.h"

namespace {

// Boot and character start as the game does them, on files already made,
// into the given model.
size_t loadAsTheGameDoes(eng::FileSystem& files, PlayerClass& player) {
    SaveStore store(files);
    store.iniPlayer(player);
    if (player.slots.empty()) return 0;
    player.beginCharacter(player.slots.front());
    store.readKinds(ReadAt::PlayedStart, player);
    store.readKinds(ReadAt::CharacterStart, player);
    store.read(WarBagFile::kFile, player);
    return player.texts.size() + player.heroCatalog.size() + player.quests.size() + player.worlds.size();
}

void benchTables() {
    char tmpl[] = "/tmp/belq_bench_tables_XXXXXX";
    if (!mkdtemp(tmpl)) {
        std::printf("tables: no temporary directory\n");
        return;
    }
    const std::string dir = std::string(tmpl) + "/";
    eng::LogSink previous = eng::log::setSink([](eng::LogLevel, const std::string&) {});
    eng::FileSystem files(BELQ_BENCH_ASSETS, dir);
    // The first run makes the save files from their templates.
    PlayerClass first;
    if (loadAsTheGameDoes(files, first) == 0) {
        eng::log::setSink(previous);
        std::printf("tables: nothing loaded from %s (build the assets first)\n", BELQ_BENCH_ASSETS);
        std::filesystem::remove_all(tmpl);
        return;
    }

    // The same bytes: the text table from the assets, every save file from the writable directory.
    std::vector<std::string> paths{files.assetPath(LoadClass::kTextTable)};
    for (const auto& e : std::filesystem::directory_iterator(tmpl)) paths.push_back(e.path().string());
    size_t bytes = 0;
    for (const std::string& p : paths) bytes += files.readWhole(p).value_or(std::string()).size();

    size_t sink = 0;
    // The models are let go outside the timing, as the documents are not.
    std::vector<std::unique_ptr<PlayerClass>> models;
    std::vector<std::unique_ptr<pugi::xml_document>> docs;
    const bench::Paired t = bench::interleaved(
        [&] {
            models.push_back(std::make_unique<PlayerClass>());
            sink += loadAsTheGameDoes(files, *models.back());
        },
        [&] {
            for (const std::string& p : paths) {
                std::optional<std::string> text = files.readWhole(p);
                docs.push_back(std::make_unique<pugi::xml_document>());
                if (text && docs.back()->load_buffer(text->data(), text->size())) sink += 1;
            }
        },
        200, [&] {
            models.clear();
            docs.clear();
        });
    eng::log::setSink(previous);
    std::printf("tables and save store, %zu files (%zu bytes): game %.0f us, bare pugixml %.0f us, ratio %.2f "
                "(checksum %zu)\n",
                paths.size(), bytes, t.a, t.b, t.ratio, sink);
    std::filesystem::remove_all(tmpl);
}

bench::Register tables("tables_vs_pugixml", benchTables);

}  // namespace
