// How the save store's costs grow with the collection: a character with N
// owned heroes and N item stacks, for N = 10, 100, 1000 and 5000, saved on
// a real disk. Per N: resuming the character (its files read into the
// model, as the slot scene's start does) beside a bare read and pugixml
// parse of the same files; the game thread's part of one save step (the
// seven files that leaving the city writes, after one hero, one stack and
// the gold changed, handed to the writer thread) and how long until that
// step is on disk; opening the hero list in the city; and the peak memory
// of the program run from the title into the city.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "BenchProcess.h"
#include "BenchRegistry.h"
#include "BenchTiming.h"
#include "base/Clock.h"
#include "base/FileSystem.h"
#include "base/Log.h"
#include "base/Random.h"
#include "shell/rules/RankClass.h"
#include "shell/codes/ModelNumber.h"
#include "shell/model/PlayerClass.h"
#include "shell/root/PopupHost.h"
#include "shell/codes/PopupTag.h"
#include "shell/save/SaveStore.h"
#include "shell/save/SavedFiles.h"

namespace bench {

// The store's operations this figure uses; out of line and named, so
// callgrind can count them.
__attribute__((noinline)) void resumeCharacter(SaveStore& store, PlayerClass& p, eng::Random& random,
                                               eng::Clock& clock) {
    p.beginCharacter(p.slots.front());
    store.readKinds(ReadAt::PlayedStart, p);
    store.readKinds(ReadAt::CharacterStart, p);
    RankClass(store, random, clock).setPlayer(&p);
}

// The yardstick: the same files read whole and parsed by pugixml, kept nowhere.
__attribute__((noinline)) size_t bareReadParse(eng::FileSystem& files, const std::vector<std::string>& paths) {
    size_t parsed = 0;
    for (const std::string& path : paths) {
        std::optional<std::string> bytes = files.readWhole(path);
        pugi::xml_document doc;
        if (bytes && doc.load_buffer(bytes->data(), bytes->size())) ++parsed;
    }
    return parsed;
}

}  // namespace bench

namespace {

const char* const kCommand = "bench save_growth_table";

void resume(SaveStore& store, PlayerClass& p, eng::Random& random, eng::Clock& clock) {
    bench::resumeCharacter(store, p, random, clock);
}

void saveEverything(SaveStore& store, const PlayerClass& p) {
    SaveStore::Step step(store);
    for (const SavedFile* file : SavedFiles::all())
        if (file->write) store.save(*file, p);
}

// The step that leaving the city writes.
void closeStep(SaveStore& store, const PlayerClass& p) {
    SaveStore::Step step(store);
    for (const SavedFile* file : SavedFiles::all())
        if (file->savedOnClose) store.save(*file, p);
}

// A save folder whose first slot holds n heroes and n item stacks.
bool makeCollection(const std::string& dir, int n) {
    eng::FileSystem files(BELQ_BENCH_ASSETS, dir);
    SaveStore store(files);
    PlayerClass p;
    store.iniPlayer(p);
    if (p.slots.empty() || p.heroCatalog.empty() || p.itemCatalog.empty()) return false;
    p.slots.front()->lv = 99;  // the slot scene preselects it
    p.slots.front()->iscreate = true;
    p.beginCharacter(p.slots.front());
    store.readKinds(ReadAt::CharacterStart, p);  // the progress files, made from their templates
    const auto& heroes = p.heroCatalog.items();
    const auto& items = p.itemCatalog.items();
    for (int i = 0; i < n; ++i) {
        auto h = std::make_shared<HeroObject>();
        h->id = heroes[static_cast<size_t>(i) % heroes.size()]->id;
        h->idrd = i + 1;
        h->lv = 1 + i % 60;
        h->exp = 37 * i % 5000;
        h->lc = 1000 + 13 * i;
        h->star = 1 + i % 5;
        h->status = i < 5 ? 5 : 0;
        p.heroes.push_back(std::move(h));
        auto it = std::make_shared<ItemObject>();
        it->id = items[static_cast<size_t>(i) % items.size()]->id;
        it->idrd = i + 1;
        it->count = 1 + i % 9;
        it->lv = 1 + i % 20;
        it->lc = 50 + i;
        p.store.push_back(std::move(it));
    }
    saveEverything(store, p);
    return true;
}

struct Row {
    int n = 0;
    double resume = 0, bareRead = 0;
    double saveHanded = 0, saveOnDisk = 0;
    double heroList = 0;
    long cityKb = 0;
};

// The character's files as the bare yardstick reads them.
std::vector<std::string> characterFiles(const SaveStore& store, int id) {
    std::vector<std::string> out;
    for (const SavedFile* file : SavedFiles::all())
        if (file->readAt == ReadAt::CharacterStart || file->readAt == ReadAt::PlayedStart ||
            std::string(file->name) == "rank")
            out.push_back(store.pathOf(*file, id));
    return out;
}

// A collection's folder as the program opens it (its saves on the writer
// thread), its slots read, and the first character's files.
struct OpenedStore {
    eng::FileSystem files;
    eng::Random random{1};
    eng::ManualClock clock;
    SaveStore store;
    PlayerClass p;
    std::vector<std::string> paths;

    explicit OpenedStore(const std::string& dir)
        : files(BELQ_BENCH_ASSETS, dir), store(files, SaveStore::Writing::Background) {
        store.iniPlayer(p);
        paths = characterFiles(store, p.slots.front()->id);
    }
};

void measureStore(const std::string& dir, Row& row) {
    OpenedStore opened(dir);
    SaveStore& store = opened.store;
    PlayerClass& p = opened.p;
    size_t parsed = 0;
    const bench::Paired r =
        bench::interleaved([&] { resume(store, p, opened.random, opened.clock); },
                           [&] { parsed += bench::bareReadParse(opened.files, opened.paths); }, 11);
    row.resume = r.a / 1000;
    row.bareRead = r.b / 1000;
    // A step as a battle or a purchase leaves it: one hero, one stack and the gold changed.
    std::vector<double> handed, onDisk;
    for (int i = 0; i < 15; ++i) {
        p.heroes[static_cast<size_t>(i) % p.heroes.size()]->exp += 7;
        p.store[static_cast<size_t>(i * 3) % p.store.size()]->count += 1;
        p.character->gold += 5;
        double h = 0;
        onDisk.push_back(bench::microsOf([&] {
            h = bench::microsOf([&] { closeStep(store, p); });
            store.flush();
        }));
        handed.push_back(h);
    }
    row.saveHanded = bench::median(handed) / 1000;
    row.saveOnDisk = bench::median(onDisk) / 1000;
}

void measureHeroList(const std::string& dir, Row& row) {
    bench::GameWorld world(800, 480, dir);
    if (!world.ok() || !world.run("wait 5\ntap 500 190\nwait 1\ntap 680 50\nwait 3\n")) return;
    auto* city = dynamic_cast<PopupHost*>(world.scene(ModelNumber::kCity));
    if (!city) {
        std::printf("hero list: the city did not open\n");
        return;
    }
    std::vector<double> opened;
    for (int i = 0; i < 9; ++i) {
        opened.push_back(bench::microsOf([&] {
            city->openPopup(PopupTag::kHeroList);
            world.harness().frame(1.0 / 60);
        }));
        world.scene(ModelNumber::kCity)->removeChildByTag(PopupTag::kHeroList, true);
        world.harness().frame(1.0 / 60);
    }
    row.heroList = bench::median(opened) / 1000;
}

void benchGrowth() {
    const std::string root = bench::diskRoot();
    std::printf("save folders under %s (%s); the game thread's part with the writer thread, medians; load %s\n",
                root.c_str(), bench::fileSystemOf(root).c_str(), bench::machineLoad().c_str());
    eng::LogSink previous = eng::log::setSink([](eng::LogLevel, const std::string&) {});
    std::vector<Row> rows;
    // BELQ_GROWTH_N=1000 (say) measures one size alone.
    std::vector<int> sizes{10, 100, 1000, 5000};
    if (const char* only = std::getenv("BELQ_GROWTH_N"); only && std::atoi(only) > 0) sizes = {std::atoi(only)};
    for (int n : sizes) {
        const std::string dir = bench::makeDiskDir("belq_bench_growth");
        Row row;
        row.n = n;
        if (dir.empty() || !makeCollection(dir, n)) {
            eng::log::setSink(previous);
            std::printf("growth: no collection of %d could be made (build the assets first)\n", n);
            return;
        }
        measureStore(dir, row);
        measureHeroList(dir, row);
        eng::log::setSink([](eng::LogLevel, const std::string&) {});
        const bench::ProcessRun city =
            bench::runProgram({"--headless", "--script-inline", "wait 5\ntap 500 190\nwait 1\ntap 680 50\nwait 3\nquit\n"},
                              {}, dir);
        row.cityKb = city.ok ? city.peakKb : -1;
        std::filesystem::remove_all(dir);
        rows.push_back(row);
    }
    eng::log::setSink(previous);
    std::printf("| N heroes + N stacks | resume (ms) | bare read+parse (ms) | save step, game thread (ms) | "
                "on disk after (ms) | open hero list (ms) | memory in the city (MiB) |\n");
    for (const Row& r : rows)
        std::printf("| %d | %.2f | %.2f | %.3f | %.1f | %.2f | %ld |\n", r.n, r.resume, r.bareRead, r.saveHanded,
                    r.saveOnDisk, r.heroList, r.cityKb < 0 ? -1 : r.cityKb / 1024);
    std::printf("goals at 1000: resume <= 10 ms, save step's game-thread part <= 2 ms (%s)\n", kCommand);
}

// The helper callgrind runs: a collection of 1000 made, then one resume and
// one bare read of each untimed, then ten of each.
void resumeOnce() {
    eng::LogSink previous = eng::log::setSink([](eng::LogLevel, const std::string&) {});
    const std::string dir = bench::makeDiskDir("belq_bench_resume");
    size_t sink = 0;
    if (!dir.empty() && makeCollection(dir, 1000)) {
        OpenedStore o(dir);
        for (int round = 0; round < 11; ++round) {
            bench::resumeCharacter(o.store, o.p, o.random, o.clock);
            sink += o.p.heroes.size() + bench::bareReadParse(o.files, o.paths);
        }
    }
    if (!dir.empty()) std::filesystem::remove_all(dir);
    eng::log::setSink(previous);
    std::printf("%zu\n", sink);
}

void benchResumeInstructions() {
    const bench::Instructions n =
        bench::callgrind({bench::selfPath(), "resume_once"}, {"bench::resumeCharacter(", "bench::bareReadParse("});
    if (!n.ok || n.inside[1] == 0) {
        std::printf("resume in instructions: callgrind gave no count (is valgrind installed?)\n");
        return;
    }
    std::printf("resume of a character with 1000 heroes + 1000 stacks in instructions (callgrind, 11 calls each): "
                "game %.0f, bare read+parse of the same files %.0f, ratio %.2f\n  command: %s\n",
                n.inside[0] / 11.0, n.inside[1] / 11.0, double(n.inside[0]) / double(n.inside[1]), n.command.c_str());
}

bench::Register growth("save_growth_table", benchGrowth);
bench::Register resumeInstructions("resume_instructions", benchResumeInstructions);
bench::RegisterHelper resumeHelper("resume_once", resumeOnce);

}  // namespace
