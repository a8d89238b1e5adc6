// The character save: the seven files the game writes when a character is
// saved (save slots, heroes, store, war bag, quests, houses, arena), each
// through the save store, beside a bare write, fsync and rename of the same
// bytes into the same folder. The ratio is what the save store costs on
// top of the disk's own work.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchRegistry.h"
#include "BenchTiming.h"
#include "base/FileSystem.h"
#include "base/Log.h"
#include "shell/PlayerClass.h"
#include "shell/SaveStore.h"

namespace {

void saveCharacter(SaveStore& store, const PlayerClass& player) {
    store.saveData(player.slots);
    store.saveHeroOpen(player);
    store.saveItemOpen(player);
    store.saveItemIn(player);
    store.saveArchiOpen(player);
    store.saveHouseOpen(player);
    store.saveBoardOpen(player);
}

bool bareWrite(const std::string& path, const std::string& bytes) {
    const std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    return ok && ::rename(tmp.c_str(), path.c_str()) == 0;
}

void benchCharacterSave() {
    char tmpl[] = "/tmp/belq_bench_save_XXXXXX";
    if (!mkdtemp(tmpl)) {
        std::printf("character save: no temporary directory\n");
        return;
    }
    const std::string dir = std::string(tmpl) + "/";
    eng::LogSink previous = eng::log::setSink([](eng::LogLevel, const std::string&) {});
    eng::FileSystem files(BELQ_BENCH_ASSETS, dir);
    SaveStore store(files);
    PlayerClass player;
    store.iniPlayer(player);
    if (player.slots.empty()) {
        eng::log::setSink(previous);
        std::printf("character save: no save slots from %s (build the assets first)\n", BELQ_BENCH_ASSETS);
        std::filesystem::remove_all(tmpl);
        return;
    }
    player.beginCharacter(player.slots.front());
    store.readOwnedFiles(player);
    store.readProgressFiles(player);
    store.loadItemIn(player);
    saveCharacter(store, player);

    // The same bytes, as the save left them, under other names in the same folder.
    const int id = player.character->id;
    const std::vector<std::string> names{SaveStore::fileName("data"),
                                         SaveStore::characterFileName("hero", id),
                                         SaveStore::characterFileName("item", id),
                                         SaveStore::characterFileName("iteminbag", id),
                                         SaveStore::characterFileName("quest", id),
                                         SaveStore::characterFileName("house", id),
                                         SaveStore::characterFileName("board", id)};
    std::vector<std::pair<std::string, std::string>> copies;
    size_t bytes = 0;
    for (const std::string& n : names) {
        std::string text = files.readWhole(store.pathOf(n)).value_or(std::string());
        bytes += text.size();
        copies.emplace_back(dir + "bare" + std::to_string(copies.size()) + ".xml", std::move(text));
    }
    bool bareOk = true;
    const bench::Paired t = bench::interleaved([&] { saveCharacter(store, player); },
                                               [&] {
                                                   for (const auto& [path, text] : copies)
                                                       bareOk = bareWrite(path, text) && bareOk;
                                               },
                                               30);
    eng::log::setSink(previous);
    std::printf("character save, %zu files (%zu bytes): game %.0f us, bare write+fsync+rename %.0f us, ratio %.2f%s\n",
                names.size(), bytes, t.a, t.b, t.ratio, bareOk ? "" : " (a bare write failed)");
    std::filesystem::remove_all(tmpl);
}

bench::Register characterSave("character_save_vs_bare_write", benchCharacterSave);

}  // namespace
