// Animation descriptions: every shipped skeleton (atlas and JSON, then
// atlas and the compact form the game reads) and every armature (sheet and
// JSON) read and built the way the loading scene does, one file at a time,
// with the median time per file and the throughput;
// and the share of a headless boot and first battle spent reading the
// skeletons that run asks for (they are read at their first figure), in
// time and, with the armatures, in instructions.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "BenchProcess.h"
#include "BenchRegistry.h"
#include "BenchTiming.h"
#include "anim/ArmatureStore.h"
#include "anim/SkeletonData.h"
#include "base/FileSystem.h"
#include "base/Log.h"
#include "shell/model/PlayerClass.h"

namespace fs = std::filesystem;

namespace {

struct Files {
    std::vector<std::string> skeletons;  // asset paths without ".json"
    struct Armature {
        std::string image, plist, json;
    };
    std::vector<Armature> armatures;
    size_t skeletonBytes = 0, armatureBytes = 0;
};

Files shippedFiles(const std::string& root) {
    Files out;
    const fs::path spine = fs::path(root) / "spine";
    if (!fs::is_directory(spine)) return out;
    for (const auto& e : fs::recursive_directory_iterator(spine)) {
        const fs::path p = e.path();
        const std::string rel = fs::relative(p, root).string();
        if (p.extension() == ".json") {
            out.skeletons.push_back(rel.substr(0, rel.size() - 5));
            out.skeletonBytes += fs::file_size(p);
        } else if (p.extension() == ".ExportJson") {
            // The sheet lies beside the description.
            for (const auto& s : fs::directory_iterator(p.parent_path())) {
                if (s.path().extension() != ".plist") continue;
                const std::string sheet = fs::relative(s.path(), root).string();
                out.armatures.push_back({sheet.substr(0, sheet.size() - 6) + ".png", sheet, rel});
                out.armatureBytes += fs::file_size(p);
                break;
            }
        }
    }
    return out;
}

void benchAnimations() {
    const Files list = shippedFiles(BELQ_BENCH_ASSETS);
    if (list.skeletons.empty()) {
        std::printf("animations: no skeletons under %s (build the assets first)\n", BELQ_BENCH_ASSETS);
        return;
    }
    eng::FileSystem files(BELQ_BENCH_ASSETS, "/tmp/");
    eng::LogSink previous = eng::log::setSink([](eng::LogLevel, const std::string&) {});
    size_t sink = 0;
    std::vector<double> perSkeleton, perCompact, perArmature;
    const int rounds = 15;
    for (int r = 0; r < rounds + 1; ++r) {
        double skeletons = 0, compact = 0, armatures = 0;
        for (const std::string& s : list.skeletons) {
            skeletons += bench::microsOf([&] { sink += eng::SkeletonData::load(files, s + ".atlas", s + ".json") ? 1 : 0; });
            compact += bench::microsOf([&] {
                sink += eng::SkeletonData::load(files, s + ".atlas", s + eng::SkeletonData::kCompactExtension) ? 1 : 0;
            });
        }
        for (const auto& a : list.armatures) {
            armatures += bench::microsOf([&] {
                eng::ArmatureStore store(&files);
                sink += store.addArmatureFileInfo(a.image, a.plist, a.json) ? 1 : 0;
            });
        }
        if (r == 0) continue;  // warm-up
        perSkeleton.push_back(skeletons / list.skeletons.size());
        perCompact.push_back(compact / list.skeletons.size());
        if (!list.armatures.empty()) perArmature.push_back(armatures / list.armatures.size());
    }
    eng::log::setSink(previous);
    const double s = bench::median(perSkeleton), a = bench::median(perArmature);
    const double sMB = list.skeletonBytes / (s * list.skeletons.size());  // bytes per us = MB/s
    std::printf("skeleton JSON load: %zu files, %.0f us per file (%.0f MB/s), all of them %.1f ms\n",
                list.skeletons.size(), s, sMB, s * list.skeletons.size() / 1000);
    const double c = bench::median(perCompact);
    std::printf("skeleton compact load (what the game reads): %.0f us per file, all of them %.1f ms\n", c,
                c * list.skeletons.size() / 1000);
    if (!list.armatures.empty())
        std::printf("armature JSON load: %zu files, %.0f us per file (%.0f MB/s) (checksum %zu)\n",
                    list.armatures.size(), a, list.armatureBytes / (a * list.armatures.size()), sink);
}

// A headless boot and the first campaign battle, timed whole, beside the
// time of reading again the skeletons it read (medians of interleaved runs).
void benchBootAndBattle() {
    std::vector<double> roads, reads;
    size_t read = 0, listed = 0;
    for (int r = 0; r < 5; ++r) {
        std::vector<std::string> paths;
        double road = 0;
        {
            const auto start = std::chrono::steady_clock::now();
            bench::GameWorld world;
            if (!world.ok() || !world.run(bench::mainRoadScript(bench::RoadEnd::Battle))) return;
            road = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            const PlayerClass* m = world.model();
            if (!m) return;
            listed = m->monsterSkeletonData.size() + m->bossSkeletonData.size();
            for (const auto* list : {&m->monsterSkeletons, &m->bossSkeletons}) {
                const auto& data = list == &m->monsterSkeletons ? m->monsterSkeletonData : m->bossSkeletonData;
                for (size_t i = 0; i < list->size() && i < data.size(); ++i)
                    if (data[i].read()) paths.push_back((*list)[i]);
            }
        }
        read = paths.size();
        eng::FileSystem files(BELQ_BENCH_ASSETS, "/tmp/");
        eng::LogSink previous = eng::log::setSink([](eng::LogLevel, const std::string&) {});
        const double again = bench::microsOf([&] {
            for (const std::string& p : paths)
                (void)eng::SkeletonData::load(files, p + ".atlas", p + eng::SkeletonData::kCompactExtension);
        });
        eng::log::setSink(previous);
        roads.push_back(road);
        reads.push_back(again);
    }
    const double road = bench::median(roads), skeletons = bench::median(reads);
    std::printf("boot and first battle (headless): %.0f ms, reading skeletons %.1f ms (%zu of %zu listed read), "
                "share %.1f%%\n",
                road / 1000, skeletons / 1000, read, listed, road > 0 ? 100 * skeletons / road : 0.0);
}

// The same boot and first battle, the program run headless under
// callgrind: the share of all its instructions spent reading skeletons
// (SkeletonData::load, at a figure's first use) and armatures
// (ArmatureStore::addArmatureFileInfo, by the loading scenes).
void benchBootAndBattleInstructions() {
    std::string road = bench::mainRoadScript(bench::RoadEnd::Battle);
    for (size_t at = road.find('\n'); at != std::string::npos; at = road.find('\n', at)) road.replace(at, 1, "; ");
    char dir[] = "/tmp/belq_bench_boot_XXXXXX";
    if (!mkdtemp(dir)) return;
    const bench::Instructions n = bench::callgrind(
        {BELQ_BENCH_PROGRAM, "--headless", "--save-dir", std::string(dir) + "/save", "--seed", "1", "--script-inline",
         road + "quit"},
        {"eng::SkeletonData::load(", "eng::ArmatureStore::addArmatureFileInfo("});
    std::filesystem::remove_all(dir);
    if (!n.ok) {
        std::printf("boot and first battle in instructions: callgrind gave no count (is valgrind installed?)\n");
        return;
    }
    const double total = double(n.total);
    std::printf("boot and first battle (headless) in instructions (callgrind): %llu in all; reading skeletons %llu "
                "(%.2f%%), armatures %llu (%.2f%%), both %.2f%%\n  command: %s\n",
                n.total, n.inside[0], 100 * n.inside[0] / total, n.inside[1], 100 * n.inside[1] / total,
                100 * (n.inside[0] + n.inside[1]) / total, n.command.c_str());
}

bench::Register animations("anim_json_load_per_file", benchAnimations);
bench::Register bootAndBattle("boot_and_battle_skeleton_share", benchBootAndBattle);
bench::Register bootAndBattleInstructions("boot_and_battle_instructions", benchBootAndBattleInstructions);

}  // namespace
