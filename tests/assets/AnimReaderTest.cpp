// Every shipped skeleton and armature read by the engine's JSON reader gives
// what the plain reading of the same file gives: the test's own JSON reader
// (numbers through strtod, objects in key order, the first of a repeated
// key) walked with the description's rules (defaults, clamped alpha,
// regions by name, the first of a repeated clip). Clip names, durations and
// every key of every part are compared, and every movement and frame of the
// armatures. Every skeleton's compact form, which the game reads, holds
// exactly what its JSON does.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "anim/ArmatureStore.h"
#include "anim/SkeletonData.h"
#include "assets/AnimJson.h"
#include "assets/FontAnimTestFiles.h"
#include "base/FileSystem.h"
#include "engine/nodes/SameSkeleton.h"

namespace fs = std::filesystem;
using namespace assettest;

namespace {

// The shipped descriptions of a kind, as asset-relative paths.
std::vector<std::string> shipped(const std::string& extension) {
    // Empty when the assets have not been built, which the tests turn into a skip. Sorting gives a
    // stable order, since directory iteration promises none.
    std::vector<std::string> out;
    const fs::path spine = fs::path(builtAssets()) / "spine";
    if (!fs::is_directory(spine)) return out;
    for (const auto& e : fs::recursive_directory_iterator(spine))
        if (e.path().extension() == extension) out.push_back(fs::relative(e.path(), builtAssets()).string());
    std::sort(out.begin(), out.end());
    return out;
}

// A member that is missing or not a number gives the fallback. The double is narrowed to float
// here so that the callers can compare with exact equality instead of a tolerance.
float num(const Json& object, const std::string& key, double fallback) {
    const Json& v = object[key];
    return static_cast<float>(v.isNumber() ? v.n : fallback);
}

const Json& first(const Json& object, const std::string& key) { return object[key]; }

// Checks one pose against its JSON object, for setup poses and clip keys alike. Scale and alpha
// default to 1, the rest to 0. Pass null for setsRegion where the pose has no such flag, as the
// setup pose does.
void expectPose(const eng::SkeletonData::Pose& got, const Json& want, const std::map<std::string, int>& regions,
                bool* setsRegion, const std::string& where) {
    EXPECT_EQ(got.x, num(want, "x", 0)) << where;
    EXPECT_EQ(got.y, num(want, "y", 0)) << where;
    EXPECT_EQ(got.rotation, num(want, "rotation", 0)) << where;
    EXPECT_EQ(got.scaleX, num(want, "scaleX", 1)) << where;
    EXPECT_EQ(got.scaleY, num(want, "scaleY", 1)) << where;
    // The file may hold an alpha outside the range, and the expected value is the clamped one: 1.5
    // is expected as 1.
    EXPECT_EQ(got.alpha, std::clamp(num(want, "alpha", 1), 0.0f, 1.0f)) << where;
    const Json& region = first(want, "region");
    // A key sets the region exactly when the file gives it as a string. Without one, only the flag
    // is checked and the pose's region index is not compared.
    if (setsRegion) EXPECT_EQ(*setsRegion, region.isString()) << where;
    if (region.isString()) {
        auto it = regions.find(region.s);
        // A region name that the skeleton does not list is expected as -1.
        EXPECT_EQ(got.region, it == regions.end() ? -1 : it->second) << where;
    }
}

TEST(AnimReader, EveryShippedSkeletonReadsAsItsFileSays) {
    const std::vector<std::string> files = shipped(".json");
    if (files.empty()) GTEST_SKIP() << "assets not built";
    eng::FileSystem assets(builtAssets(), "/tmp/");
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        // Drops the five characters of ".json"; the atlas and the compact form share the remaining
        // path.
        const std::string base = path.substr(0, path.size() - 5);
        auto data = eng::SkeletonData::load(assets, base + ".atlas", path);
        ASSERT_TRUE(data);
        // The compact form the game reads holds exactly what the JSON does.
        auto compact = eng::SkeletonData::load(assets, base + ".atlas", base + eng::SkeletonData::kCompactExtension);
        ASSERT_TRUE(compact);
        // Compares the two engine results with each other. The rest of the test checks the JSON
        // one against the file, so together they tie the compact form to the file too.
        animfixture::expectSameSkeleton(*compact, *data);
        std::optional<Json> doc = parseJson(readFile(builtAssets() + "/" + path).value_or(""));
        ASSERT_TRUE(doc);
        EXPECT_EQ(data->name(), (*doc)["skeleton"].s);

        std::map<std::string, int> regions;
        // The index is the map's size before the insertion, and emplace ignores a name already
        // present, so repeats use up no index: a, b, a, c gives a 0, b 1, c 2. Parts below are
        // numbered the same way.
        for (const Json& r : (*doc)["regions"].items) regions.emplace(r["name"].s, static_cast<int>(regions.size()));
        ASSERT_EQ(data->regions().size(), regions.size());
        for (const auto& [name, index] : regions) EXPECT_EQ(data->regions()[index].name, name);

        std::map<std::string, int> parts;
        for (const Json& p : (*doc)["parts"].items) parts.emplace(p["name"].s, static_cast<int>(parts.size()));
        ASSERT_EQ(data->parts().size(), parts.size());
        const auto& setup = (*doc)["setup"].items;
        // Asserted, not just expected, because the loop below indexes both lists by the same i.
        ASSERT_EQ(data->setupPose().size(), setup.size());
        for (size_t i = 0; i < setup.size(); ++i)
            expectPose(data->setupPose()[i], setup[i], regions, nullptr, "setup " + std::to_string(i));

        std::vector<std::string> clipNames;
        size_t keysCompared = 0;
        for (const Json& c : (*doc)["clips"].items) {
            // Only the first clip of a name counts. A repeat is skipped whole, so its keys are not
            // compared with the first one's.
            if (std::find(clipNames.begin(), clipNames.end(), c["name"].s) != clipNames.end()) continue;
            clipNames.push_back(c["name"].s);
            const eng::SkeletonData::Clip* clip = data->clip(c["name"].s);
            ASSERT_NE(clip, nullptr) << c["name"].s;
            EXPECT_EQ(clip->duration, num(c, "duration", 0)) << clip->name;
            // Counts the keys seen so far for each part over the whole clip, so a second track for
            // the same part continues where the first stopped. With two keys in the first track,
            // the next track starts at key 2.
            std::vector<size_t> keysPerPart(parts.size(), 0);
            for (const Json& track : c["parts"].items) {
                // Throws for a track whose part is not in the parts list, which fails the test.
                const int part = parts.at(track["part"].s);
                for (const Json& k : track["keys"].items) {
                    const size_t n = keysPerPart[part]++;
                    // Guards the index on the next line when the engine holds fewer keys than the
                    // file.
                    ASSERT_LT(n, clip->parts[part].size()) << clip->name << " " << track["part"].s;
                    const eng::SkeletonData::Key& key = clip->parts[part][n];
                    const std::string where = clip->name + " " + track["part"].s + " key " + std::to_string(n);
                    EXPECT_EQ(key.time, num(k, "time", 0)) << where;
                    bool sets = key.setsRegion;
                    expectPose(key.pose, k, regions, &sets, where);
                    ++keysCompared;
                }
            }
            // The opposite check: finds keys the engine has beyond those in the file, including on
            // parts that have no track in this clip.
            for (size_t p = 0; p < parts.size(); ++p) EXPECT_EQ(clip->parts[p].size(), keysPerPart[p]) << clip->name;
        }
        ASSERT_EQ(data->clips().size(), clipNames.size());
        // Clips must also keep the order in which their names first appear in the file.
        for (size_t i = 0; i < clipNames.size(); ++i) EXPECT_EQ(data->clips()[i].name, clipNames[i]);
        // Keeps the test from passing on a skeleton where no key was compared at all.
        EXPECT_GT(keysCompared, 0u);
    }
}

TEST(AnimReader, EveryShippedArmatureReadsAsItsFileSays) {
    const std::vector<std::string> files = shipped(".ExportJson");
    if (files.empty()) GTEST_SKIP() << "assets not built";
    eng::FileSystem assets(builtAssets(), "/tmp/");
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        // Takes the property list lying in the armature's own folder; if there were several, the
        // last one visited would be used.
        std::string sheet;
        for (const auto& e : fs::directory_iterator(fs::path(builtAssets()) / fs::path(path).parent_path()))
            if (e.path().extension() == ".plist") sheet = fs::relative(e.path(), builtAssets()).string();
        ASSERT_FALSE(sheet.empty());
        eng::ArmatureStore store(&assets);
        // The picture path is the sheet's with the six characters of ".plist" replaced by ".png".
        ASSERT_TRUE(store.addArmatureFileInfo(sheet.substr(0, sheet.size() - 6) + ".png", sheet, path));
        std::optional<Json> doc = parseJson(readFile(builtAssets() + "/" + path).value_or(""));
        ASSERT_TRUE(doc);
        // The store is asked by the armature name written inside the file, not by the file's name.
        auto data = store.armature((*doc)["armature"].s);
        ASSERT_TRUE(data);
        EXPECT_EQ(data->size().width, num(*doc, "width", 0));
        EXPECT_EQ(data->size().height, num(*doc, "height", 0));
        const auto& movements = (*doc)["movements"].items;
        ASSERT_EQ(data->movements().size(), movements.size());
        for (size_t m = 0; m < movements.size(); ++m) {
            const eng::ArmatureData::Movement& got = data->movements()[m];
            EXPECT_EQ(got.name, movements[m]["name"].s);
            // Only a JSON true means looping; a missing member or a number such as 1 is expected
            // as false.
            EXPECT_EQ(got.loop, movements[m]["loop"].kind == Json::Bool && movements[m]["loop"].b) << got.name;
            const auto& frames = movements[m]["frames"].items;
            ASSERT_EQ(got.frames.size(), frames.size()) << got.name;
            double total = 0;
            for (size_t f = 0; f < frames.size(); ++f) {
                EXPECT_EQ(got.frames[f].name, frames[f]["frame"].s) << got.name;
                // Reads n directly, so a missing duration counts as 0 here and in the total.
                EXPECT_EQ(got.frames[f].duration, frames[f]["duration"].n) << got.name;
                EXPECT_TRUE(got.frames[f].picture) << got.frames[f].name;
                total += frames[f]["duration"].n;
            }
            // A movement lasts as long as its frames together, added up here in file order.
            EXPECT_EQ(got.duration, total) << got.name;
        }
    }
}

}  // namespace
