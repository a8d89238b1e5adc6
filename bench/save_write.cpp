// The character save: the seven files the game writes when a character is
// saved (save slots, heroes, store, war bag, quests, houses, arena), as one
// step of the save store (all or nothing, through its journal), beside a
// bare write, fsync and rename of the same bytes into the same folder. The
// ratio is what the save store costs on top of the disk's own work. A
// second line: the same step handed to the writer thread, what the game
// thread spends on it and how long until it is on disk.

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "BenchGame.h"
#include "BenchRegistry.h"
#include "BenchTiming.h"
#include "base/FileSystem.h"
#include "base/Log.h"
#include "city/createchar.h"
#include "shell/ModelNumber.h"
#include "shell/PlayerClass.h"
#include "shell/SaveStore.h"
#include "shell/SavedFiles.h"
#include "shell/WarBagFile.h"

namespace {

// The files leaving the city writes.
void saveCharacter(SaveStore& store, const PlayerClass& player) {
    SaveStore::Step step(store);
    for (const SavedFile* file : SavedFiles::all())
        if (file->savedOnClose) store.save(*file, player);
}

void openCharacter(SaveStore& store, PlayerClass& player) {
    player.beginCharacter(player.slots.front());
    store.readKinds(ReadAt::PlayedStart, player);
    store.readKinds(ReadAt::CharacterStart, player);
    store.read(WarBagFile::kFile, player);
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
    const std::string dir = bench::makeDiskDir("belq_bench_save");
    if (dir.empty()) {
        std::printf("character save: no folder for the saves\n");
        return;
    }
    const std::string tmpl = dir;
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
    openCharacter(store, player);
    saveCharacter(store, player);

    // The same bytes, as the save left them, under other names in the same folder.
    const int id = player.character->id;
    std::vector<std::string> names;
    for (const SavedFile* file : SavedFiles::all())
        if (file->savedOnClose) names.push_back(file->fileName(id));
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
    // The program's way: the writer thread takes the step; the game thread
    // only serialises and hands over.
    std::vector<double> handOver, onDisk;
    {
        SaveStore background(files, SaveStore::Writing::Background);
        PlayerClass again;
        background.iniPlayer(again);
        openCharacter(background, again);
        for (int i = 0; i < 30; ++i) {
            double handed = 0;
            onDisk.push_back(bench::microsOf([&] {
                handed = bench::microsOf([&] { saveCharacter(background, again); });
                background.flush();
            }));
            handOver.push_back(handed);
        }
    }
    eng::log::setSink(previous);
    std::printf("seven-file character save (one step) vs bare write+fsync+rename, %zu files (%zu bytes): "
                "game %.0f us, bare %.0f us, ratio %.2f%s\n",
                names.size(), bytes, t.a, t.b, t.ratio, bareOk ? "" : " (a bare write failed)");
    std::printf("character save on the writer thread: game thread %.0f us, on disk after %.0f us "
                "(bench character_save_vs_bare_write)\n",
                bench::median(handOver), bench::median(onDisk));
    std::filesystem::remove_all(tmpl);
}

// The longest frame of the scripted main road once the title shows (the
// slots, the city, a campaign battle, its result and its saves, back into
// the city, out to the slots, the same character again at once and out
// again), the game built as the program builds it (its saves on the writer
// thread, in a folder on a real disk); the road's median frame beside it.
void benchRoadLongestFrame() {
    bench::GameWorld world;
    if (!world.ok()) return;
    const std::string title = bench::mainRoadScript(bench::RoadEnd::Title);
    const std::string whole = bench::mainRoadScript(bench::RoadEnd::Whole);
    if (!world.run(title)) return;
    std::vector<double> frames;
    auto last = std::chrono::steady_clock::now();
    bool first = true;
    int savingFrames = 0;
    const bool ok = world.run(whole.substr(title.size()), [&] {
        const auto now = std::chrono::steady_clock::now();
        if (!first) frames.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        first = false;
        // Game time runs ahead of the clock on the wall here: while the slot
        // scene shows that it is saving, frames take the time they take for a
        // player (a sixtieth of a second), so the disk gets the time it would.
        eng::Node* slots = world.scene(ModelNumber::kCharacterSlots);
        if (slots && slots->getChildByTag(createchar::kSavingTag)) {
            ++savingFrames;
            std::this_thread::sleep_for(std::chrono::microseconds(16667));
        }
        last = std::chrono::steady_clock::now();
        return true;
    });
    if (!ok || frames.empty()) {
        std::printf("main road longest frame: the road did not run\n");
        return;
    }
    size_t at = 0;
    for (size_t i = 1; i < frames.size(); ++i)
        if (frames[i] > frames[at]) at = i;
    std::printf("main road after the title (into the city and out of it twice), %zu frames, saves on %s: longest "
                "%.2f ms (frame %zu, %.1f s in; goal <= 8 ms), median %.3f ms, %d frames showed the saving "
                "(bench main_road_longest_frame)\n",
                frames.size(), bench::fileSystemOf(bench::diskRoot()).c_str(), frames[at], at + 1, (at + 1) / 60.0,
                bench::median(frames), savingFrames);
}

bench::Register characterSave("character_save_vs_bare_write", benchCharacterSave);
bench::Register roadLongestFrame("main_road_longest_frame", benchRoadLongestFrame);

}  // namespace
