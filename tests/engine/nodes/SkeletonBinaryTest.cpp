// The compact form of a skeleton: what it is made from a JSON description
// reads back as the same skeleton, through the loader and a listed entry
// too; files laid out as the format page says read as they say; and damaged
// ones (cut anywhere, run on, or breaking a rule of the data) are refused
// whole with a log line naming the file.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "anim/LazySkeleton.h"
#include "anim/SkeletonBinary.h"
#include "anim/SkeletonData.h"
#include "engine/nodes/AnimFixtures.h"
#include "engine/nodes/SameSkeleton.h"

using eng::Harness;
using eng::SkeletonBinary;
using eng::SkeletonData;

namespace {

const char kPath[] = "spine/test/hero.skb";
const char kAtlas[] = "spine/test/hero.atlas";

std::shared_ptr<const SkeletonData> fromJson() {
    return SkeletonData::parse(animfixture::atlasText(), kAtlas, animfixture::skeletonJson(30), "spine/test/hero.json");
}

TEST(SkeletonBinary, TheCompactFormOfADescriptionReadsAsTheSameSkeleton) {
    Harness h;
    auto json = fromJson();
    ASSERT_TRUE(json);
    const std::string bytes = SkeletonBinary::write(*json);
    EXPECT_EQ(bytes.substr(0, 4), "BQSK");

    auto compact = SkeletonBinary::read(animfixture::atlasText(), kAtlas, bytes, kPath);
    ASSERT_TRUE(compact);
    animfixture::expectSameSkeleton(*compact, *json);
    EXPECT_EQ(SkeletonBinary::write(*compact), bytes) << "written again, the same bytes";

    // The loader and a listed entry read the compact form by its ending.
    animfixture::writeAsset(h, kAtlas, animfixture::atlasText());
    animfixture::writeAsset(h, kPath, bytes);
    auto loaded = SkeletonData::load(h.files(), kAtlas, kPath);
    ASSERT_TRUE(loaded);
    animfixture::expectSameSkeleton(*loaded, *json);
    eng::LazySkeleton lazy(h.files(), kAtlas, kPath);
    ASSERT_TRUE(lazy.data());
    EXPECT_FLOAT_EQ(lazy.data()->setupPose().at(0).rotation, 30.0f);
    EXPECT_FALSE(h.logged("hero"));
}

// A compact file laid out by the format page's table, byte by byte: two
// regions of the test atlas, the parts, a setup pose and clips of two keys
// per part. Each field can be spoilt on its own.
struct Layout {
    std::string magic = "BQSK";
    uint32_t version = 1;
    uint32_t regionCount = 2;
    std::vector<std::string> parts = {"body", "hat"};
    int32_t bodyRegion = 0;  // the body's first key in the first clip
    std::vector<std::string> clips = {"stand_", "skill_"};
    float duration = 1;       // of the first clip
    float secondKeyTime = 1;  // the body's second key in the first clip
    std::string after;        // bytes past the end

    std::string bytes() const {
        std::string out = magic;
        auto u32 = [&out](uint32_t v) {
            for (int s = 0; s < 32; s += 8) out.push_back(static_cast<char>(v >> s));
        };
        auto f32 = [&](float v) {
            uint32_t b;
            std::memcpy(&b, &v, 4);
            u32(b);
        };
        auto text = [&](const std::string& s) {
            u32(static_cast<uint32_t>(s.size()));
            out += s;
        };
        auto pose = [&](float x, float alpha, int32_t region) {
            for (float v : {x, 10.0f, 0.0f, 1.0f, 1.0f, alpha}) f32(v);
            u32(static_cast<uint32_t>(region));
        };
        u32(version);
        text("hero");
        for (float v : {-5.0f, 10.0f, 10.0f, 22.0f}) f32(v);
        u32(regionCount);
        text("a.png");
        for (float v : {10.0f, 20.0f, 0.5f, 0.0f}) f32(v);
        text("b.png");
        for (float v : {4.0f, 4.0f, 0.5f, 0.5f}) f32(v);
        u32(static_cast<uint32_t>(parts.size()));
        for (const std::string& p : parts) text(p);
        for (size_t p = 0; p < parts.size(); ++p) pose(0, 1, static_cast<int32_t>(p));
        u32(static_cast<uint32_t>(clips.size()));
        for (size_t c = 0; c < clips.size(); ++c) {
            text(clips[c]);
            f32(c == 0 ? duration : 0.5f);
            for (size_t p = 0; p < parts.size(); ++p) {
                // The hat is hidden through the second clip.
                const float alpha = c == 1 && p == 1 ? 0.0f : 1.0f;
                u32(2);
                f32(0);
                pose(c == 0 ? 0.0f : 100.0f, alpha, c == 0 && p == 0 ? bodyRegion : static_cast<int32_t>(p));
                out.push_back(1);
                f32(c == 0 && p == 0 ? secondKeyTime : c == 0 ? 1.0f : 0.5f);
                pose(c == 0 ? 10.0f : 100.0f, alpha, -1);
                out.push_back(0);
            }
        }
        return out + after;
    }
};

TEST(SkeletonBinary, AFileLaidOutAsTheFormatSaysReadsAsItSays) {
    Harness h;
    auto data = SkeletonBinary::read(animfixture::atlasText(), kAtlas, Layout().bytes(), kPath);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->name(), "hero");
    EXPECT_EQ(data->bounds(), eng::Rect(-5, 10, 10, 22));
    ASSERT_EQ(data->regions().size(), 2u);
    EXPECT_EQ(data->regions()[1].name, "b.png");
    EXPECT_EQ(data->regions()[1].anchor, eng::Vec2(0.5f, 0.5f));
    ASSERT_TRUE(data->regions()[1].frame);
    EXPECT_EQ(data->regions()[1].frame->rect(), eng::Rect(14, 2, 4, 4));
    EXPECT_EQ(data->regions()[1].frame->texture(), "spine/test/hero.png");
    EXPECT_EQ(data->parts(), (std::vector<std::string>{"body", "hat"}));
    EXPECT_EQ(data->setupPose().at(1).region, 1);
    const SkeletonData::Clip* stand = data->clip("stand_");
    ASSERT_TRUE(stand);
    EXPECT_FLOAT_EQ(data->poseAt(*stand, 0.25f)[0].x, 2.5f);
    EXPECT_EQ(data->poseAt(*stand, 0.9f)[0].region, 0) << "a key that names no region keeps the one before";
    const SkeletonData::Clip* skill = data->clip("skill_");
    ASSERT_TRUE(skill);
    EXPECT_FLOAT_EQ(skill->duration, 0.5f);
    EXPECT_FLOAT_EQ(data->poseAt(*skill, 0.1f)[1].alpha, 0.0f);
    EXPECT_FALSE(h.logged(kPath));
}

TEST(SkeletonBinary, DamagedFilesAreRefusedWholeWithALogLine) {
    auto with = [](auto change) {
        Layout l;
        change(l);
        return l.bytes();
    };
    const std::pair<const char*, std::string> cases[] = {
        {"another magic", with([](Layout& l) { l.magic = "BQSJ"; })},
        {"a JSON description", animfixture::skeletonJson()},
        {"another version", with([](Layout& l) { l.version = 2; })},
        {"a count past the end", with([](Layout& l) { l.regionCount = 0xFFFFFFFFu; })},
        {"a part without a name", with([](Layout& l) { l.parts = {"body", ""}; })},
        {"a part named twice", with([](Layout& l) { l.parts = {"body", "body"}; })},
        {"a region past the last", with([](Layout& l) { l.bodyRegion = 2; })},
        {"a region below none", with([](Layout& l) { l.bodyRegion = -2; })},
        {"a clip without a name", with([](Layout& l) { l.clips = {"", "skill_"}; })},
        {"a clip of no duration", with([](Layout& l) { l.duration = 0; })},
        {"a clip of no number for its duration", with([](Layout& l) { l.duration = std::nanf(""); })},
        {"keys out of time order", with([](Layout& l) { l.secondKeyTime = -1; })},
        {"bytes after its end", with([](Layout& l) { l.after = "x"; })},
    };
    for (const auto& [name, bytes] : cases) {
        Harness h;
        EXPECT_FALSE(SkeletonBinary::read(animfixture::atlasText(), kAtlas, bytes, kPath)) << name;
        EXPECT_TRUE(h.logged(kPath)) << name;
    }
    // Cut short anywhere, it is refused, each time with its line.
    Harness h;
    const std::string good = Layout().bytes();
    for (size_t n = 0; n < good.size(); ++n) {
        const int before = h.loggedCount(kPath);
        EXPECT_FALSE(SkeletonBinary::read(animfixture::atlasText(), kAtlas, good.substr(0, n), kPath)) << n;
        EXPECT_EQ(h.loggedCount(kPath), before + 1) << n;
    }
    // A good file with a damaged atlas is refused as the JSON's would be.
    EXPECT_FALSE(SkeletonBinary::read("<plist", kAtlas, good, kPath));
    EXPECT_TRUE(h.logged(kAtlas));
}

TEST(SkeletonBinary, ARepeatedClipKeepsTheFirstAsInTheJson) {
    Harness h;
    Layout l;
    l.clips = {"stand_", "stand_"};
    auto data = SkeletonBinary::read(animfixture::atlasText(), kAtlas, l.bytes(), kPath);
    ASSERT_TRUE(data);
    ASSERT_EQ(data->clips().size(), 1u);
    EXPECT_FLOAT_EQ(data->clips()[0].duration, 1.0f);
    EXPECT_TRUE(h.logged("clip stand_ given twice"));
}

}  // namespace
