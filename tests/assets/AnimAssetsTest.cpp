// The skeletal and armature animations in the built asset tree: every file
// the game loads is there and consistent with its sheet, every clip and
// movement the game plays exists and behaves as the game relies on, and the
// generator is reproducible and refuses damaged descriptions.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "assets/AnimJson.h"
#include "assets/AnimSheet.h"
#include "assets/FontAnimTestFiles.h"

using namespace assettest;

namespace {

// What the tests expect of one skeleton. A creature has no loopClip and is held to the four battle
// clips, while scenery names the one clip it loops. Both height limits are inclusive and apply to
// the setup pose.
struct SkeletonEntry {
    const char* path;  // below spine/, without extension
    bool creature;     // a hero or boss with the four battle clips
    const char* loopClip;  // the scenery's own looping clip
    float minHeight, maxHeight;  // the setup pose's height in native pixels
    // The value is positive downwards while the poses have y pointing up, so a ground of 32 means
    // feet near y = -32.
    float ground = 0;            // how far below the origin a creature's feet stand
};

// In the loading scene's order: the boss list, then the monster list.
const SkeletonEntry kSkeletons[] = {
    {"boss/3171600", true, nullptr, 300, 420},  {"boss/3601000", true, nullptr, 40, 90, 32},
    {"boss/23053", false, "23053", 20, 60},   {"boss/23017", false, "23017", 100, 220},
    {"boss/23052", false, "23052", 80, 260},    {"monter/3173000", true, nullptr, 330, 420},
    {"monter/3170700", true, nullptr, 330, 420}, {"monter/3500300", true, nullptr, 330, 420},
    {"monter/3500400", true, nullptr, 330, 420}, {"monter/3171200", true, nullptr, 330, 420},
    {"monter/3171300", true, nullptr, 330, 420}, {"monter/3171400", true, nullptr, 330, 420},
    {"monter/3171500", true, nullptr, 330, 420}, {"monter/3171700", true, nullptr, 330, 420},
    {"monter/3171800", true, nullptr, 330, 420}, {"monter/3171900", true, nullptr, 330, 420},
    {"monter/3500500", true, nullptr, 330, 420}, {"monter/3172200", true, nullptr, 330, 420},
    {"monter/3172400", true, nullptr, 330, 420}, {"monter/3172800", true, nullptr, 330, 420},
};

// The paths are written out in full because they cannot be derived from the name: buff_12 lives in
// the folder buff_12_hp, and buff_6 under ui/home. The name itself must match the armature field
// of the description and start every frame name in its sheet.
struct ArmatureEntry {
    const char* name;
    const char* picture;  // as the game names it
    const char* list;
    const char* json;
    int loops;  // 1 must loop, 0 must end, -1 either
};

const ArmatureEntry kArmatures[] = {
    {"ui_dachenggong", "spine/ui/ui_dachenggong/ui_dachenggong0.png", "spine/ui/ui_dachenggong/ui_dachenggong0.plist",
     "spine/ui/ui_dachenggong/ui_dachenggong.ExportJson", 0},
    {"ui_qianghua", "spine/ui/ui_qianghua/ui_qianghua0.png", "spine/ui/ui_qianghua/ui_qianghua0.plist",
     "spine/ui/ui_qianghua/ui_qianghua.ExportJson", 1},
    {"ronglian0", "spine/ui/ronglian0/ronglian00.png", "spine/ui/ronglian0/ronglian00.plist",
     "spine/ui/ronglian0/ronglian0.ExportJson", -1},
    {"ronglian1", "spine/ui/ronglian1/ronglian10.png", "spine/ui/ronglian1/ronglian10.plist",
     "spine/ui/ronglian1/ronglian1.ExportJson", 1},
    {"ronglian2", "spine/ui/ronglian2/ronglian20.png", "spine/ui/ronglian2/ronglian20.plist",
     "spine/ui/ronglian2/ronglian2.ExportJson", 1},
    {"guangquan", "spine/ui/guangquan/guangquan0.png", "spine/ui/guangquan/guangquan0.plist",
     "spine/ui/guangquan/guangquan.ExportJson", 1},
    {"skill_last_10005", "spine/drg_skill/skill_last_10005/skill_last_100050.png",
     "spine/drg_skill/skill_last_10005/skill_last_100050.plist",
     "spine/drg_skill/skill_last_10005/skill_last_10005.ExportJson", 0},
    {"skill_last_10007", "spine/drg_skill/skill_last_10007/skill_last_100070.png",
     "spine/drg_skill/skill_last_10007/skill_last_100070.plist",
     "spine/drg_skill/skill_last_10007/skill_last_10007.ExportJson", 0},
    {"skill_last_20007", "spine/drg_skill/skill_last_20007/skill_last_200070.png",
     "spine/drg_skill/skill_last_20007/skill_last_200070.plist",
     "spine/drg_skill/skill_last_20007/skill_last_20007.ExportJson", 0},
    {"skill_last_10018", "spine/drg_skill/skill_last_10018/skill_last_100180.png",
     "spine/drg_skill/skill_last_10018/skill_last_100180.plist",
     "spine/drg_skill/skill_last_10018/skill_last_10018.ExportJson", 0},
    {"skill_last_10017", "spine/drg_skill/skill_last_10017/skill_last_100170.png",
     "spine/drg_skill/skill_last_10017/skill_last_100170.plist",
     "spine/drg_skill/skill_last_10017/skill_last_10017.ExportJson", 0},
    {"buff_12", "spine/skill/buff_12_hp/buff_120.png", "spine/skill/buff_12_hp/buff_120.plist",
     "spine/skill/buff_12_hp/buff_12.ExportJson", -1},
    {"buff_11", "spine/skill/buff_11_atk/buff_110.png", "spine/skill/buff_11_atk/buff_110.plist",
     "spine/skill/buff_11_atk/buff_11.ExportJson", -1},
    {"buff_10", "spine/skill/buff_10_def/buff_100.png", "spine/skill/buff_10_def/buff_100.plist",
     "spine/skill/buff_10_def/buff_10.ExportJson", -1},
    {"buff_6", "spine/ui/home/buff_60.png", "spine/ui/home/buff_60.plist", "spine/ui/home/buff_6.ExportJson", 1},
};

// A missing file is treated as empty text and an unreadable one as an empty value, so the caller
// goes on after the failure is recorded. The checks are EXPECT because ASSERT cannot be used in a
// function that returns a value.
Json loadJson(const std::string& rel) {
    auto text = readFile(builtAssets() + "/" + rel);
    EXPECT_TRUE(text) << rel << " is missing";
    auto json = parseJson(text.value_or(""));
    EXPECT_TRUE(json) << rel << " is not JSON";
    return json.value_or(Json{});
}

// The closing slash is kept, so a file name can be appended directly: "spine/boss/3171600" gives
// "spine/boss/". A path without a slash gives an empty string, because npos + 1 wraps to 0.
std::string folderOf(const std::string& rel) { return rel.substr(0, rel.rfind('/') + 1); }

// The result points into the skeleton passed in and is valid as long as that value lives
// unchanged, so do not pass a temporary. It is null when no clip has the name, and the first match
// wins when several do.
const Json* clipNamed(const Json& skeleton, const std::string& name) {
    for (const Json& c : skeleton["clips"].items)
        if (c["name"].s == name) return &c;
    return nullptr;
}

// The six interpolated values of a pose.
std::vector<double> values(const Json& pose) {
    // The order matters for reading failures, which give the index: "value 2" is the rotation.
    return {pose["x"].n, pose["y"].n, pose["rotation"].n, pose["scaleX"].n, pose["scaleY"].n, pose["alpha"].n};
}

// One tolerance serves pixels, degrees, scales and alpha alike. Rotations are compared as plain
// numbers, so 0 and 360 degrees count as different even though they look the same.
void expectSamePose(const Json& a, const Json& b, double tolerance, const std::string& what) {
    std::vector<double> va = values(a), vb = values(b);
    for (size_t i = 0; i < va.size(); ++i) EXPECT_NEAR(va[i], vb[i], tolerance) << what << " value " << i;
}

// The alpha channel of a page picture, row by row from the top.
struct Alpha {
    int w = 0, h = 0;
    std::vector<uint8_t> a;
    // The rows are packed without padding, so a pixel's index is y · w + x. There is no range
    // check; callers compare the page's width with the sheet's before they read.
    uint8_t at(int x, int y) const { return a[static_cast<size_t>(y) * w + x]; }
};

// Returns a picture of width 0 when the file cannot be loaded or converted, which the callers'
// width check turns into a failure. Converting to RGBA32 puts alpha in the fourth byte of each
// pixel, whatever format the file had.
Alpha loadAlpha(const std::string& path) {
    Alpha out;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return out;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return out;
    out.w = rgba->w;
    out.h = rgba->h;
    // Rows are found through the pitch because SDL may pad them beyond w · 4 bytes; the copy drops
    // that padding.
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x) out.a.push_back(static_cast<const uint8_t*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3]);
    SDL_FreeSurface(rgba);
    return out;
}

}  // namespace

TEST(AnimAssets, PicturesAreNeitherBlankNorCutOffAtTheirEdges) {
    // A skeleton region is trimmed to its picture with a clear margin, so ink
    // on its outer ring means the drawing ran off its canvas and lost a piece.
    for (const SkeletonEntry& e : kSkeletons) {
        const std::string base = std::string("spine/") + e.path;
        SCOPED_TRACE(base);
        Sheet atlas = readSheet(builtAssets() + "/" + base + ".atlas");
        Alpha page = loadAlpha(builtAssets() + "/" + folderOf(base) + atlas.texture);
        // This has to stop the test, because a page that failed to load has no pixels for the
        // loops below to read.
        ASSERT_EQ(page.w, atlas.width);
        for (const auto& [frame, r] : atlas.frames) {
            int visible = 0, edge = 0;
            for (int y = 0; y < r.h; ++y)
                for (int x = 0; x < r.w; ++x) {
                    // Even the faintest alpha counts here, so a single soft pixel on the outer
                    // ring fails the region. In a region 10 wide the ring takes in columns 0 and
                    // 9, together with the top and bottom rows.
                    uint8_t a = page.at(r.x + x, r.y + y);
                    visible += a > 0;
                    if (x == 0 || y == 0 || x == r.w - 1 || y == r.h - 1) edge += a > 0;
                }
            EXPECT_GT(visible, 0) << frame << " is blank";
            EXPECT_EQ(edge, 0) << frame << " is cut off at its edge";
        }
    }
    // Armature frames cover their whole box; each must show something, but
    // a one-shot effect fades out completely on its last frame, so the held
    // last frame leaves nothing behind.
    for (const ArmatureEntry& e : kArmatures) {
        SCOPED_TRACE(e.name);
        Sheet sheet = readSheet(builtAssets() + "/" + e.list);
        Alpha page = loadAlpha(builtAssets() + "/" + e.picture);
        ASSERT_EQ(page.w, sheet.width);
        // The movement is copied out because the loaded JSON is a temporary that is gone after
        // this statement; a reference into it would dangle. at() throws when there are no
        // movements, which fails the test instead of reading past the end.
        const Json first = loadJson(e.json)["movements"].items.at(0);
        const auto& frames = first["frames"].items;
        for (size_t i = 0; i < frames.size(); ++i) {
            const SheetRect& r = sheet.frames[frames[i]["frame"].s];
            int visible = 0;
            // Alpha up to 8 of 255 counts as clear, so a fading effect may leave an invisible
            // trace in its last frame.
            for (int y = 0; y < r.h; ++y)
                for (int x = 0; x < r.w; ++x) visible += page.at(r.x + x, r.y + y) > 8;
            // A looping movement holds no frame at its end, so its last frame must show something
            // like the others.
            if (!first["loop"].b && i + 1 == frames.size()) {
                EXPECT_EQ(visible, 0) << frames[i]["frame"].s << " is the held last frame and must be clear";
            } else {
                // The limit is half a percent of the frame in whole pixels: a frame of 64 by 64
                // has 4096, and 4096 / 200 gives 20, so at least 21 must show.
                EXPECT_GT(visible, r.w * r.h / 200) << frames[i]["frame"].s << " shows next to nothing";
            }
        }
    }
}

// The checks build on each other: the page confirms the atlas, the atlas confirms the regions, and
// the regions confirm parts, setup and keys. ASSERT stands where later lines would index or
// dereference something absent; it ends the whole test, so the skeletons after a broken one are
// not looked at.
TEST(AnimAssets, EverySkeletonIsCompleteAndConsistentWithItsAtlas) {
    for (const SkeletonEntry& e : kSkeletons) {
        const std::string base = std::string("spine/") + e.path;
        SCOPED_TRACE(base);
        Json sk = loadJson(base + ".json");
        // The description and the atlas refer to their neighbours by bare file name, so all of
        // them must share one folder and one base name.
        const std::string name = base.substr(base.rfind('/') + 1);
        EXPECT_EQ(sk["skeleton"].s, name);
        EXPECT_EQ(sk["atlas"].s, name + ".atlas");
        Sheet atlas = readSheet(builtAssets() + "/" + base + ".atlas");
        ASSERT_TRUE(atlas.ok) << base << ".atlas does not parse";
        EXPECT_EQ(atlas.texture, name + ".png");
        PngInfo page = pngInfo(builtAssets() + "/" + folderOf(base) + atlas.texture);
        ASSERT_TRUE(page.valid) << atlas.texture;
        EXPECT_EQ(static_cast<int>(page.width), atlas.width);
        EXPECT_EQ(static_cast<int>(page.height), atlas.height);
        // A rectangle may touch the right and bottom borders, where x + w equals the page's width,
        // but may not pass them or be empty.
        for (const auto& [frame, r] : atlas.frames)
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= atlas.width &&
                        r.y + r.h <= atlas.height)
                << frame << " lies outside the page";

        // Parts, setup poses and keys name their pictures by region, so this set is filled first
        // and every later reference is looked up in it.
        std::set<std::string> regions;
        for (const Json& r : sk["regions"].items) {
            regions.insert(r["name"].s);
            auto it = atlas.frames.find(r["name"].s);
            ASSERT_NE(it, atlas.frames.end()) << r["name"].s << " is not in the atlas";
            EXPECT_EQ(it->second.w, r["width"].n);
            EXPECT_EQ(it->second.h, r["height"].n);
            EXPECT_TRUE(r["anchorX"].isNumber() && r["anchorY"].isNumber()) << r["name"].s;
        }
        const auto& parts = sk["parts"].items;
        ASSERT_FALSE(parts.empty());
        // Tracks refer to parts by name, so a name used twice would leave it open which part a
        // track moves.
        std::set<std::string> partNames;
        for (const Json& p : parts) {
            EXPECT_TRUE(partNames.insert(p["name"].s).second) << "part " << p["name"].s << " twice";
            EXPECT_TRUE(regions.count(p["region"].s)) << p["region"].s;
        }
        // Setup poses carry no part name that is checked here; pose i belongs to part i, which
        // makes equal counts essential.
        ASSERT_EQ(sk["setup"].items.size(), parts.size());
        for (const Json& pose : sk["setup"].items) EXPECT_TRUE(regions.count(pose["region"].s)) << pose["region"].s;

        ASSERT_FALSE(sk["clips"].items.empty());
        for (const Json& clip : sk["clips"].items) {
            SCOPED_TRACE(clip["name"].s);
            double duration = clip["duration"].n;
            EXPECT_GT(duration, 0);
            // Tracks run parallel to the parts. The count is asserted before the loop indexes both
            // lists, and the name comparison below then shows that the order agrees. Other tests
            // pair tracks by index and depend on this.
            ASSERT_EQ(clip["parts"].items.size(), parts.size());
            for (size_t i = 0; i < parts.size(); ++i) {
                const Json& track = clip["parts"].items[i];
                EXPECT_EQ(track["part"].s, parts[i]["name"].s);
                const auto& keys = track["keys"].items;
                // Two keys are the least that can mark both the start and the end of the clip, and
                // front() and back() need a list that is not empty.
                ASSERT_GE(keys.size(), 2u);
                EXPECT_EQ(keys.front()["time"].n, 0);
                // With one key at exactly 0 and one at the duration, every moment of the clip lies
                // between two keys. The end allows for rounding in the written number.
                EXPECT_NEAR(keys.back()["time"].n, duration, 1e-6);
                EXPECT_TRUE(keys.front().has("region")) << "the first key must name its region";
                for (size_t k = 0; k < keys.size(); ++k) {
                    if (k) {
                        // The comparison is strict, so two keys at the same moment fail as well as
                        // keys that run backwards.
                        EXPECT_GT(keys[k]["time"].n, keys[k - 1]["time"].n) << "keys out of order";
                    }
                    for (const char* field : {"x", "y", "rotation", "scaleX", "scaleY", "alpha"})
                        EXPECT_TRUE(keys[k][field].isNumber()) << field;
                    // Keys after the first may leave the region out; one that does name a region
                    // must name a known one.
                    if (keys[k].has("region")) {
                        EXPECT_TRUE(regions.count(keys[k]["region"].s)) << keys[k]["region"].s;
                    }
                    EXPECT_TRUE(keys[k]["alpha"].n >= 0 && keys[k]["alpha"].n <= 1);
                }
            }
        }
    }
}

// Clip names must be unique too, since a lookup by name would find just one of two clips that
// share it.
TEST(AnimAssets, EverySkeletonHoldsTheClipsTheGamePlays) {
    for (const SkeletonEntry& e : kSkeletons) {
        SCOPED_TRACE(e.path);
        Json sk = loadJson(std::string("spine/") + e.path + ".json");
        std::set<std::string> names;
        for (const Json& c : sk["clips"].items) EXPECT_TRUE(names.insert(c["name"].s).second) << c["name"].s;
        if (e.creature) {
            for (const char* clip : {"stand_", "skill_", "run_", "attack_"}) EXPECT_TRUE(names.count(clip)) << clip;
        } else {
            // Scenery loops its own clip; a "skill_" clip would make every new
            // node replace that loop with "stand_" when it ends.
            EXPECT_TRUE(names.count(e.loopClip));
            EXPECT_FALSE(names.count("skill_"));
            EXPECT_FALSE(names.count("stand_"));
        }
    }
}

TEST(AnimAssets, LoopsAreSeamlessAndTheSkillEndsWhereStandingBegins) {
    for (const SkeletonEntry& e : kSkeletons) {
        SCOPED_TRACE(e.path);
        Json sk = loadJson(std::string("spine/") + e.path + ".json");
        // Creatures have two clips to check for looping, while scenery has its single own clip.
        // The one-shot clips "skill_" and "attack_" are left out here because they need to meet
        // "stand_", not their own start.
        std::vector<std::string> loops = e.creature ? std::vector<std::string>{"stand_", "run_"}
                                                    : std::vector<std::string>{e.loopClip};
        // When a loop wraps, the pose goes from the last key straight to the first, so any
        // difference between them would show as a jump.
        for (const std::string& name : loops) {
            const Json* clip = clipNamed(sk, name);
            ASSERT_TRUE(clip) << name;
            for (const Json& track : (*clip)["parts"].items)
                expectSamePose(track["keys"].items.front(), track["keys"].items.back(), 0.02,
                               name + " " + track["part"].s + " first and last key");
        }
        // Scenery has no "stand_" clip, so the remaining checks do not apply to it.
        if (!e.creature) continue;
        // "stand_" follows "skill_" and "attack_" on their own, and the setup
        // pose shows when every track is cleared: all meet the standing pose.
        const Json* stand = clipNamed(sk, "stand_");
        ASSERT_TRUE(stand);
        for (const char* once : {"skill_", "attack_"}) {
            const Json* clip = clipNamed(sk, once);
            ASSERT_TRUE(clip);
            // Track i of both clips is taken to move the same part. That holds because each clip
            // lists its tracks in the order of the skeleton's parts, which the completeness test
            // checks.
            for (size_t i = 0; i < (*clip)["parts"].items.size(); ++i)
                expectSamePose((*clip)["parts"].items[i]["keys"].items.back(),
                               (*stand)["parts"].items[i]["keys"].items.front(), 0.05,
                               std::string(once) + " end vs stand_ start, part " + std::to_string(i));
        }
        for (size_t i = 0; i < sk["setup"].items.size(); ++i)
            expectSamePose(sk["setup"].items[i], (*stand)["parts"].items[i]["keys"].items.front(), 0.02,
                           "setup vs stand_ start, part " + std::to_string(i));
    }
}

TEST(AnimAssets, SetupPosesHaveTheSizesTheScenesImply) {
    // The box of every visible part's picture placed by its setup pose, as
    // the format defines placement; creatures stand on their ground line
    // (the origin, unless their description lowers it).
    for (const SkeletonEntry& e : kSkeletons) {
        SCOPED_TRACE(e.path);
        Json sk = loadJson(std::string("spine/") + e.path + ".json");
        // The map holds pointers into the loaded skeleton, which must stay unchanged while they
        // are in use.
        std::map<std::string, const Json*> regions;
        for (const Json& r : sk["regions"].items) regions[r["name"].s] = &r;
        // The extremes start the wrong way round so that the first corner replaces them. Feet stay
        // at 1e9 if no part is a leg, and a creature without legs therefore fails the ground
        // check.
        double minx = 1e9, maxx = -1e9, miny = 1e9, maxy = -1e9, feet = 1e9;
        const auto& parts = sk["parts"].items;
        for (size_t i = 0; i < parts.size(); ++i) {
            const Json& pose = sk["setup"].items[i];
            // A part that is fully transparent in the setup pose would widen the box without being
            // seen.
            if (pose["alpha"].n <= 0) continue;
            const Json& r = *regions.at(pose["region"].s);
            double w = r["width"].n, h = r["height"].n, ax = r["anchorX"].n, ay = r["anchorY"].n;
            double a = pose["rotation"].n * M_PI / 180, c = std::cos(a), s = std::sin(a);
            for (double u : {0.0, w})
                for (double v : {0.0, h}) {
                    // Each corner is measured from the anchor, scaled, then turned and moved to
                    // the part's place. With a width of 100 and anchorX 0.5 the corners lie at -50
                    // and 50. Turned by 90 degrees, the offset (50, 0) becomes (0, 50). Scaling
                    // has to come before the turn, or an unevenly scaled part would be skewed.
                    double lx = (u - ax * w) * pose["scaleX"].n, ly = (v - ay * h) * pose["scaleY"].n;
                    double x = pose["x"].n + lx * c - ly * s, y = pose["y"].n + lx * s + ly * c;
                    minx = std::min(minx, x);
                    maxx = std::max(maxx, x);
                    miny = std::min(miny, y);
                    maxy = std::max(maxy, y);
                    // rfind with position 0 can match nowhere but at the start, so this picks the
                    // parts whose names begin with "leg_".
                    if (parts[i]["name"].s.rfind("leg_", 0) == 0) feet = std::min(feet, y);
                }
        }
        EXPECT_GE(maxy - miny, e.minHeight);
        EXPECT_LE(maxy - miny, e.maxHeight);
        if (e.creature) {
            // For a ground of 32 the lowest leg corner may lie between -40 and -24. The slack is
            // needed because the corners belong to the picture's box, which reaches beyond the
            // drawn foot.
            EXPECT_NEAR(feet, -e.ground, 8) << "the feet stand on their ground line";
            // The box must have the origin between its left and right edges, so the figure stands
            // over its position and not beside it.
            EXPECT_LT(minx, 0);
            EXPECT_GT(maxx, 0);
        }
        // The height stored in the description must agree with the one computed here, within two
        // pixels.
        EXPECT_NEAR(sk["bounds"]["height"].n, maxy - miny, 2);
    }
}

TEST(AnimAssets, EveryArmatureIsCompleteAndItsFirstMovementBehaves) {
    // The set lives outside the loop, so a frame name that turns up again under another armature
    // is caught.
    std::set<std::string> allFrames;
    for (const ArmatureEntry& e : kArmatures) {
        SCOPED_TRACE(e.name);
        Json arm = loadJson(e.json);
        EXPECT_EQ(arm["armature"].s, e.name);
        // The description names its list without a folder, so the folder is cut off before
        // comparing: "spine/ui/guangquan/guangquan0.plist" becomes "guangquan0.plist".
        const std::string listName = std::string(e.list).substr(folderOf(e.list).size());
        EXPECT_EQ(arm["plist"].s, listName);
        Sheet sheet = readSheet(builtAssets() + "/" + e.list);
        ASSERT_TRUE(sheet.ok) << e.list;
        EXPECT_EQ(folderOf(e.list) + sheet.texture, e.picture);
        PngInfo page = pngInfo(builtAssets() + "/" + e.picture);
        ASSERT_TRUE(page.valid) << e.picture;
        EXPECT_EQ(static_cast<int>(page.width), sheet.width);
        EXPECT_EQ(static_cast<int>(page.height), sheet.height);
        for (const auto& [frame, r] : sheet.frames) {
            EXPECT_EQ(frame.rfind(std::string(e.name) + "_", 0), 0u) << frame << " lacks the armature's prefix";
            EXPECT_TRUE(allFrames.insert(frame).second) << frame << " is in two armatures";
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= sheet.width && r.y + r.h <= sheet.height) << frame;
        }
        const auto& movements = arm["movements"].items;
        ASSERT_FALSE(movements.empty());
        // The rules below are applied to the first movement alone; an armature may hold more
        // without their being examined.
        const Json& first = movements[0];
        EXPECT_FALSE(first["name"].s.empty());
        ASSERT_FALSE(first["frames"].items.empty());
        // The frames' durations are added up because the movement also states its total, and the
        // two must not drift apart.
        double sum = 0;
        for (const Json& f : first["frames"].items) {
            auto it = sheet.frames.find(f["frame"].s);
            ASSERT_NE(it, sheet.frames.end()) << f["frame"].s;
            EXPECT_EQ(it->second.w, arm["width"].n) << "frames cover the content box";
            EXPECT_EQ(it->second.h, arm["height"].n);
            EXPECT_GT(f["duration"].n, 0);
            sum += f["duration"].n;
        }
        EXPECT_NEAR(first["duration"].n, sum, 1e-6);
        // The kind is checked before the value, so a missing or mistyped entry is not mistaken for
        // a real false.
        ASSERT_EQ(first["loop"].kind, Json::Bool);
        // A value of -1 leaves the looping open, so these entries skip the comparison.
        if (e.loops >= 0) {
            EXPECT_EQ(first["loop"].b, e.loops == 1);
        }
        if (e.loops == 0) {  // hit effects are removed when they end: they must end soon
            EXPECT_LE(sum, 1.0);
        }
    }
}

TEST(AnimAssets, GenerationIsReproducibleAndMatchesTheBuiltTree) {
    const std::string scratch = scratchDir("animgen");
    const std::string src = sourceDir() + "/assets/src/anim/";
    std::vector<std::string> args = {"--skeletons", src + "skeletons.txt", "--armatures", src + "armatures.txt"};
    // Both runs get the same arguments except for the output folder, so any difference in their
    // files comes from the tool itself. The list is copied each time because --out is inserted at
    // its front.
    auto run = [&](const std::string& out) {
        std::vector<std::string> a = args;
        a.insert(a.begin(), {"--out", out});
        return runTool("animgen", a, scratch);
    };
    RunResult first = run(scratch + "/a");
    RunResult second = run(scratch + "/b");
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    ASSERT_EQ(second.exitCode, 0) << second.errors;
    auto a = treeBytes(scratch + "/a");
    auto b = treeBytes(scratch + "/b");
    // Twenty skeletons of four files (JSON, compact form, atlas, page), fifteen
    // armatures of three, the tileset, the portraits' sheet and list.
    EXPECT_EQ(a.size(), 20u * 4 + 15u * 3 + 1 + 2);
    EXPECT_TRUE(a == b) << "two runs made different bytes";
    // The comparison goes from the fresh files to the built tree, so other files in the tree do no
    // harm. A file missing from the build compares as unequal and is reported like a stale one.
    for (const auto& [rel, bytes] : a)
        EXPECT_TRUE(readFile(builtAssets() + "/" + rel) == bytes) << rel << " in the build is stale";
    std::filesystem::remove_all(scratch);
}

// A hero's portrait is cut from its figure: the same hero drawn with a
// bare head shows its face's skin in the portrait, drawn hooded shows the
// hood's colour there and no skin; either stands on its element's ground.
TEST(AnimAssets, APortraitShowsItsHerosFigure) {
    const std::string scratch = scratchDir("animgen-portrait");
    const std::string src = sourceDir() + "/assets/src/anim/";
    struct Case {
        const char* head;
        bool skinShows;
    };
    // The two runs differ in the head alone, so a change in the amount of skin can come from
    // nothing else.
    for (const Case& c : {Case{"hair", true}, Case{"hood", false}}) {
        SCOPED_TRACE(c.head);
        const std::string list = scratch + "/" + c.head + ".txt";
        // Magenta skin, green costume, on a blue ground.
        std::ofstream(list) << "creature dir=monter name=1 body=slim head=" << c.head
                            << " weapon=spear main=00c000 second=006000 skin=ff00ff accent=ffffff portrait=1 "
                               "back=3e96f0-123e7a\n";
        const std::string out = scratch + "/" + c.head;
        RunResult r = runTool("animgen", {"--out", out, "--skeletons", list, "--armatures", src + "armatures.txt"}, scratch);
        ASSERT_EQ(r.exitCode, 0) << r.errors;
        const std::string plist = readFile(out + "/player/heroass.plist").value_or("");
        const size_t key = plist.find("<key>heroicon1.png</key>");
        ASSERT_NE(key, std::string::npos) << "no portrait for hero 1";
        int x = 0, y = 0, w = 0, h = 0;
        // The search for "{{" starts at the portrait's key, so it finds this frame's rectangle and
        // not an earlier one. All four numbers must be read before they are used as pixel bounds.
        ASSERT_EQ(std::sscanf(plist.c_str() + plist.find("{{", key), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h), 4);
        ASSERT_EQ(w, 56);
        SDL_Surface* loaded = IMG_Load((out + "/player/heroass.png").c_str());
        ASSERT_NE(loaded, nullptr);
        SDL_Surface* page = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(page, nullptr);
        // Gives the address of a pixel's red byte, with green, blue and alpha after it. The pitch
        // is in bytes, hence the byte pointer.
        auto at = [&](int px, int py) { return static_cast<const uint8_t*>(page->pixels) + py * page->pitch + px * 4; };
        int skin = 0, costume = 0;
        for (int py = y; py < y + h; ++py)
            for (int px = x; px < x + w; ++px) {
                const uint8_t* p = at(px, py);
                // The limits leave room for shading: a darker magenta such as (150, 40, 150) is
                // still skin, and the second green (0, 96, 0) still counts as costume. The
                // ground's blue end (62, 150, 240) is neither, having too little red for skin and
                // too much blue for costume. The white accent has too much green for skin.
                skin += p[0] > 120 && p[2] > 120 && p[1] < 90;
                costume += p[1] > 90 && p[0] < 60 && p[2] < 60;
            }
        const int area = w * h;
        // A twentieth of the portrait is the limit; if it were 56 by 56, that would be 3136 / 20 =
        // 156 pixels. The equality works both ways: the bare head must exceed the limit and the
        // hooded one must not.
        EXPECT_EQ(skin > area / 20, c.skinShows) << skin << " of " << area << " pixels are the face's skin";
        EXPECT_GT(costume, area / 20) << "the figure's costume does not show";
        const uint8_t* corner = at(x + 4, y + 4);
        // Both ends of the ground pass: blue exceeds red by 240 - 62 = 178 at one end and by 122 -
        // 18 = 104 at the other.
        EXPECT_GT(corner[2], corner[0] + 40) << "the ground is the element's blue";
        SDL_FreeSurface(page);
    }
    std::filesystem::remove_all(scratch);
}

TEST(AnimAssets, GeneratorRefusesDamagedDescriptionsAndWritesNothing) {
    const std::string scratch = scratchDir("animgen-bad");
    const std::string src = sourceDir() + "/assets/src/anim/";
    // Returns the path so that the table below can write its files while it is being built. The
    // temporary stream closes at the end of its statement, so each file is complete before the
    // tool opens it.
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(scratch + "/" + name) << text;
        return scratch + "/" + name;
    };
    // A sound entry for the cases where the damage lies elsewhere, in a second line or in the
    // armature list, so that the creature itself cannot be what the tool refuses.
    const std::string goodCreature =
        "creature dir=monter name=1 body=knight head=helmet weapon=sword main=102030 second=102030 skin=102030 "
        "accent=102030\n";
    // The message is a fragment that must occur in the tool's error output: the name of the
    // offending field, or the file and line such as "s3.txt:1", counted from 1.
    struct Case {
        const char* what;
        std::string skeletons, armatures;
        const char* message;
    };
    const Case cases[] = {
        {"unknown body", write("s1.txt", "creature dir=monter name=1 body=blob head=helmet weapon=sword main=102030 "
                                         "second=102030 skin=102030 accent=102030\n"),
         src + "armatures.txt", "body"},
        {"bad colour", write("s2.txt", "creature dir=monter name=1 body=knight head=helmet weapon=sword main=zz2030 "
                                       "second=102030 skin=102030 accent=102030\n"),
         src + "armatures.txt", "main"},
        {"folder outside the tree", write("s3.txt", "creature dir=../x name=1 body=knight head=helmet weapon=sword "
                                                    "main=102030 second=102030 skin=102030 accent=102030\n"),
         src + "armatures.txt", "s3.txt:1"},
        {"unknown entry", write("s4.txt", "dragon name=1\n"), src + "armatures.txt", "s4.txt:1"},
        {"field without '='", write("s5.txt", goodCreature + "scenery dir=boss name=2 kind=leaves main=102030 "
                                                              "accent=102030 oops\n"),
         src + "armatures.txt", "oops"},
        {"armature folder escaping", write("s6.txt", goodCreature),
         write("a1.txt", "armature name=x dir=spine/../../x picture=x.png list=x.plist effect=pulse size=64 "
                         "frames=4 loop=1 color=ffffff color2=ffffff\n"),
         "a1.txt:1"},
        {"armature with a bad frame count", write("s7.txt", goodCreature),
         write("a2.txt", "armature name=x dir=spine/x picture=x.png list=x.plist effect=pulse size=64 frames=0 "
                         "loop=1 color=ffffff color2=ffffff\n"),
         "frames"},
        {"portrait on a malformed ground", write("s8.txt", "creature dir=monter name=1 body=knight head=helmet "
                                                            "weapon=sword main=102030 second=102030 skin=102030 "
                                                            "accent=102030 portrait=1 back=c0cad6\n"),
         src + "armatures.txt", "portrait"},
        {"missing description file", scratch + "/none.txt", src + "armatures.txt", "none.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one output folder. Since each must leave it empty, a file written by one
        // case would also fail those after it; look at the first failing case first.
        RunResult r = runTool("animgen", {"--out", scratch + "/out", "--skeletons", c.skeletons, "--armatures",
                                          c.armatures},
                              scratch);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
        EXPECT_TRUE(treeBytes(scratch + "/out").empty()) << "nothing may be written";
        // The escaping armature shows why this place is checked: "spine/../../x" below the output
        // folder leads to x beside it, where the check of the output folder would not see it.
        EXPECT_FALSE(std::filesystem::exists(scratch + "/x")) << "nothing outside the output";
    }
    // Leaving out the descriptions altogether is a mistake in the command line and gives code 2,
    // apart from the 1 for descriptions that were named but refused.
    EXPECT_EQ(runTool("animgen", {"--out", scratch + "/out"}, scratch).exitCode, 2);
    std::filesystem::remove_all(scratch);
}
