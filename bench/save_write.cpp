// The character save: the seven files the game writes when a character is
// saved (save slots, heroes, store, war bag, quests, houses, arena), as one
// step of the save store (all or nothing, through its journal), beside a
// bare write, fsync and rename of the same bytes into the same folder. The
// ratio is what the save store costs on top of the disk's own work. A
// second line: the same step handed to the writer thread, what the game
// thread spends on it and how long until it is on disk.

#include <fcntl.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "BenchGame.h"
#include "BenchProcess.h"
#include "BenchRegistry.h"
#include "BenchTiming.h"
#include "base/FileSystem.h"
#include "base/Log.h"
#include "city/createchar.h"
#include "shell/codes/ModelNumber.h"
#include "shell/model/PlayerClass.h"
#include "shell/save/SaveStore.h"
#include "shell/save/SavedFiles.h"
#include "shell/save/WarBagFile.h"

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

// One frame of the road as the game thread lived it: its wall time split
// into the thread's CPU time (our work), its time ready but queued for a
// core (the machine's scheduling) and the rest: asleep (a wait: the disk,
// a lock) when the thread gave up its core in the frame, else time the
// virtual machine's host took; how often it gave up the core and had it
// taken; and the script command that led to it.
struct RoadFrame {
    double wallMs = 0, cpuMs = 0, queuedMs = 0;
    long waits = 0, preempted = 0;
    size_t index = 0;
    std::string cause;
    double asleepMs() const { return std::max(0.0, wallMs - cpuMs - queuedMs); }
};

struct ThreadTimes {
    double cpuMs = 0, queuedMs = 0;
    long voluntary = 0, involuntary = 0;
};

// This thread's CPU clock and the kernel's scheduler figure of its time
// queued for a core (in nanoseconds, counted up when it gets the core).
ThreadTimes threadTimes() {
    ThreadTimes t;
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    t.cpuMs = cpu.tv_sec * 1e3 + cpu.tv_nsec / 1e6;
    if (FILE* f = std::fopen("/proc/thread-self/schedstat", "r")) {
        unsigned long long run = 0, queued = 0;
        if (std::fscanf(f, "%llu %llu", &run, &queued) == 2) t.queuedMs = queued / 1e6;
        std::fclose(f);
    }
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    t.voluntary = u.ru_nvcsw;
    t.involuntary = u.ru_nivcsw;
    return t;
}

// Per frame of the script, what its time on the wall holds: the frame
// itself (part of a wait) and the taps or keys run after it, before the
// next frame.
std::vector<std::string> frameCauses(const std::string& script) {
    std::vector<std::string> causes;
    size_t from = 0;
    while (from < script.size()) {
        size_t nl = script.find('\n', from);
        if (nl == std::string::npos) nl = script.size();
        const std::string line = script.substr(from, nl - from);
        from = nl + 1;
        if (line.rfind("wait ", 0) == 0) {
            const long n = std::lround(std::atof(line.c_str() + 5) * 60);
            for (long i = 0; i < n; ++i)
                causes.push_back("frame " + std::to_string(i + 1) + " of '" + line + "'");
        } else if (!line.empty() && !causes.empty()) {
            causes.back() += ", then '" + line + "'";
        }
    }
    return causes;
}

// The road once on a fresh world; false when it did not run.
bool runRoad(std::vector<RoadFrame>& frames, int& savingFrames) {
    bench::GameWorld world;
    if (!world.ok()) return false;
    const std::string title = bench::mainRoadScript(bench::RoadEnd::Title);
    const std::string whole = bench::mainRoadScript(bench::RoadEnd::Whole);
    if (!world.run(title)) return false;
    const std::string road = whole.substr(title.size());
    const std::vector<std::string> causes = frameCauses(road);
    auto last = std::chrono::steady_clock::now();
    ThreadTimes lastTimes = threadTimes();
    bool first = true;
    savingFrames = 0;
    const bool ok = world.run(road, [&] {
        const auto now = std::chrono::steady_clock::now();
        const ThreadTimes times = threadTimes();
        if (!first) {
            RoadFrame f;
            f.wallMs = std::chrono::duration<double, std::milli>(now - last).count();
            f.cpuMs = times.cpuMs - lastTimes.cpuMs;
            f.queuedMs = times.queuedMs - lastTimes.queuedMs;
            f.waits = times.voluntary - lastTimes.voluntary;
            f.preempted = times.involuntary - lastTimes.involuntary;
            f.index = frames.size() + 1;
            f.cause = f.index - 1 < causes.size() ? causes[f.index - 1] : "after the script";
            frames.push_back(std::move(f));
        }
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
        lastTimes = threadTimes();
        return true;
    });
    return ok && !frames.empty();
}

// The longest frame of the scripted main road once the title shows (the
// slots, the city, a campaign battle, its result and its saves, back into
// the city, out to the slots, the same character again at once and out
// again), the game built as the program builds it (its saves on the writer
// thread, in a folder on a real disk); the road's median frame beside it.
// BELQ_ROAD_RUNS=n runs the road n times (default 5) and prints the median
// longest frame and the worst frames of all runs with what they did: a
// frame whose wall time its CPU time explains was our work; one whose
// thread gave up the core waited (the disk, a lock); one whose core was
// taken was the machine's.
void benchRoadLongestFrame() {
    int runs = 5;
    if (const char* n = std::getenv("BELQ_ROAD_RUNS"); n && std::atoi(n) > 0) runs = std::atoi(n);
    std::vector<double> longest;
    std::vector<RoadFrame> worst;
    size_t frameCount = 0;
    int savingFrames = 0;
    for (int r = 0; r < runs; ++r) {
        std::vector<RoadFrame> frames;
        if (!runRoad(frames, savingFrames)) {
            std::printf("main road longest frame: the road did not run\n");
            return;
        }
        frameCount = frames.size();
        std::sort(frames.begin(), frames.end(), [](const RoadFrame& a, const RoadFrame& b) { return a.wallMs > b.wallMs; });
        longest.push_back(frames.front().wallMs);
        for (size_t i = 0; i < frames.size() && i < 3; ++i) worst.push_back(frames[i]);
        std::vector<double> walls;
        for (const RoadFrame& f : frames) walls.push_back(f.wallMs);
        if (r == 0)
            std::printf("main road: %zu frames after the title, median %.3f ms, %d frames showed the saving\n",
                        frames.size(), bench::median(walls), savingFrames);
    }
    std::sort(worst.begin(), worst.end(), [](const RoadFrame& a, const RoadFrame& b) { return a.wallMs > b.wallMs; });
    std::printf("main road after the title (into the city and out of it twice), %zu frames, saves on %s: longest "
                "frame %.2f ms (median of %d runs; worst run %.2f ms; goal <= 8 ms); load %s\n",
                frameCount, bench::fileSystemOf(bench::diskRoot()).c_str(), bench::median(longest), runs,
                *std::max_element(longest.begin(), longest.end()), bench::machineLoad().c_str());
    std::printf("  worst frames of all runs: wall = game thread's CPU (our work) + queued for a core (the machine) + "
                "the rest (asleep on the disk or a lock if it slept, else the host's); times it slept, times its core "
                "was taken; what the frame did\n");
    for (size_t i = 0; i < worst.size() && i < 10; ++i) {
        const RoadFrame& f = worst[i];
        std::printf("  %6.2f ms = %5.2f + %5.2f + %5.2f  slept %ld, taken %ld  #%zu %s\n", f.wallMs, f.cpuMs,
                    f.queuedMs, f.asleepMs(), f.waits, f.preempted, f.index, f.cause.c_str());
    }
    std::printf("  command: %s\n", bench::commandLine({bench::selfPath(), "main_road_longest_frame"},
                                                       {"BELQ_ROAD_RUNS=" + std::to_string(runs)}).c_str());
}

bench::Register characterSave("character_save_vs_bare_write", benchCharacterSave);
bench::Register roadLongestFrame("main_road_longest_frame", benchRoadLongestFrame);

}  // namespace
