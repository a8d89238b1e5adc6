// Skeleton data and the skeleton node: loading and refusing damaged files,
// reading a listed skeleton only at its first use,
// tracks that hide the ones below, completion order, setup pose, the frame
// rules and removal from inside the listener.

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "anim/LazySkeleton.h"
#include "anim/SkeletonData.h"
#include "anim/SkeletonNode.h"
#include "engine/nodes/AnimFixtures.h"
#include "scene/DrawList.h"

using eng::Harness;
using eng::SkeletonData;
using eng::SkeletonNode;
using eng::Vec2;

namespace {

// One step at 60 frames a second; 30 of them make up the 0.5 s of skill_.
constexpr double kFrame = 1.0 / 60;

// A harness with the skeleton's files written and loaded. The shared pointer here is what keeps
// the data alive: the last test drops it and expects the nodes to find themselves empty, so a test
// must hold on to its world while it uses a node.
struct SkeletonWorld {
    Harness h;
    std::shared_ptr<const SkeletonData> data;
    explicit SkeletonWorld(float setupBodyRotation = 0) {
        animfixture::writeSkeleton(h, setupBodyRotation);
        data = SkeletonData::load(h.files(), "spine/test/hero.atlas", "spine/test/hero.json");
    }
    // The node ends up with two holders, the scene and the returned pointer. A test that wants the
    // tree to be the only one has to reset its own.
    eng::RefPtr<SkeletonNode> add() {
        auto node = SkeletonNode::create(data);
        h.scene()->addChild(node);
        return node;
    }
};

// Part 0 is the body. at() throws on an empty pose, so this is only for nodes whose data is still
// there.
float bodyX(const SkeletonNode& n) { return n.currentPose().at(0).x; }

TEST(SkeletonData, LoadsRegionsPartsSetupAndClips) {
    SkeletonWorld w;
    ASSERT_TRUE(w.data);
    EXPECT_EQ(w.data->name(), "hero");
    EXPECT_EQ(w.data->parts(), (std::vector<std::string>{"body", "hat"}));
    ASSERT_EQ(w.data->regions().size(), 2u);
    ASSERT_TRUE(w.data->regions()[0].frame);
    EXPECT_EQ(w.data->regions()[0].frame->texture(), "spine/test/hero.png");
    EXPECT_EQ(w.data->regions()[0].frame->rect(), eng::Rect(2, 2, 10, 20));
    EXPECT_EQ(w.data->bounds(), eng::Rect(-5, 10, 10, 22));
    const auto* stand = w.data->clip("stand_");
    ASSERT_TRUE(stand);
    EXPECT_FLOAT_EQ(stand->duration, 1.0f);
    // Linear between keys, clamped at the ends.
    EXPECT_FLOAT_EQ(w.data->poseAt(*stand, 0.25f)[0].x, 2.5f);
    // Seven seconds into a one-second clip still gives the last key's x of 10. poseAt holds the
    // end and does not wrap, so looping has to be worked out before the time is passed in.
    EXPECT_FLOAT_EQ(w.data->poseAt(*stand, 7.0f)[0].x, 10.0f);
    EXPECT_FALSE(w.data->clip("attack_"));
    EXPECT_TRUE(w.h.director().frameCache().names().empty()) << "skeleton regions stay out of the global cache";
}

TEST(SkeletonData, DamagedFilesAreRefusedWithALogLine) {
    const std::string good = animfixture::skeletonJson();
    // Spoils the first match in a good description. If the text to replace is not there, the check
    // fails and the description comes back unchanged, so a changed fixture shows up here as a
    // missing match and not only as a puzzling case further down.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? s : s.replace(at, from.size(), to);
    };
    // Each text has one thing wrong with it. The deep nesting is balanced, well-formed JSON, so it
    // has to be refused for its depth or for not being a description, not for a syntax fault.
    const std::pair<const char*, std::string> cases[] = {
        {"not JSON", "{\"skeleton\": "},
        {"an array", "[1, 2]"},
        {"no parts", replaced("\"parts\": [", "\"pieces\": [")},
        {"setup short of a part", replaced(animfixture::pose(0, 30, 0, 1, "b.png") + "],", "],")},
        {"zero duration", replaced("\"duration\": 0.500000", "\"duration\": 0")},
        {"unknown part", replaced("{\"part\": \"hat\"", "{\"part\": \"cap\"")},
        {"keys out of order", replaced("{\"time\": 0.600000", "{\"time\": -1")},
        {"deep nesting", std::string(5000, '[') + std::string(5000, ']')},
        // Damage to the JSON itself, inside an otherwise good description.
        {"trailing comma", replaced("\"parts\": [", "\"parts\": [,")},
        {"missing colon", replaced("\"parts\": [", "\"parts\" [")},
        {"bad escape", replaced("\"parts\": [", "\"pa\\xrts\": [")},
        {"bare control character", replaced("\"parts\": [", "\"pa\nrts\": [")},
        {"not UTF-8", replaced("\"parts\": [", "\"pa\xC3rts\": [")},
        {"text after the document", good + " {}"},
        {"cut short", good.substr(0, good.size() / 2)},
    };
    for (const auto& [name, text] : cases) {
        // A new harness for each case, so that a line logged for an earlier case cannot satisfy
        // the check below.
        Harness h;
        auto data = SkeletonData::parse(animfixture::atlasText(), "spine/test/hero.atlas", text, "spine/test/hero.json");
        EXPECT_FALSE(data) << name;
        EXPECT_TRUE(h.logged("spine/test/hero.json")) << name;
    }
    Harness h;
    // With both files absent, the line expected is the one for the atlas.
    EXPECT_FALSE(SkeletonData::load(h.files(), "spine/test/none.atlas", "spine/test/none.json"));
    EXPECT_TRUE(h.logged("spine/test/none.atlas"));
    // A good description does not make up for an atlas that cannot be read.
    EXPECT_FALSE(SkeletonData::parse("<plist", "x.atlas", good, "x.json"));
}

TEST(LazySkeleton, ReadsNothingBeforeItsFirstUseThenTheWholeSkeletonOnce) {
    Harness h;
    animfixture::writeSkeleton(h);
    eng::LazySkeleton lazy(h.files(), "spine/test/hero.atlas", "spine/test/hero.json");
    // read() tells whether the files have been tried yet; making the entry must not touch them.
    // The files are first written with a body rotation of 0 and then with 45, so getting 45 later
    // proves that the reading waited.
    EXPECT_FALSE(lazy.read());
    // Files changed after the listing: the first use sees the new ones.
    animfixture::writeSkeleton(h, 45);
    auto expected = SkeletonData::load(h.files(), "spine/test/hero.atlas", "spine/test/hero.json");
    ASSERT_TRUE(expected);
    auto data = lazy.data();
    ASSERT_TRUE(data);
    EXPECT_TRUE(lazy.read());
    EXPECT_FLOAT_EQ(data->setupPose().at(0).rotation, 45.0f);
    EXPECT_EQ(data->parts(), expected->parts());
    ASSERT_EQ(data->clips().size(), expected->clips().size());
    for (size_t i = 0; i < data->clips().size(); ++i) {
        EXPECT_EQ(data->clips()[i].name, expected->clips()[i].name);
        EXPECT_FLOAT_EQ(data->clips()[i].duration, expected->clips()[i].duration);
        EXPECT_EQ(data->clips()[i].parts.size(), expected->clips()[i].parts.size());
    }
    // Later uses keep the first answer, even with the files gone.
    std::filesystem::remove(h.files().assetPath("spine/test/hero.json"));
    // Compares the pointers, so it must be the very same object and not an equal one loaded again.
    EXPECT_EQ(lazy.data(), data);
    // A second attempt would have found the description gone, and a log line would have given it
    // away.
    EXPECT_FALSE(h.logged("spine/test/hero.json"));
}

TEST(LazySkeleton, AFileThatDoesNotLoadIsRefusedAtFirstUseWithOneLogLine) {
    // atlas and json say which of the two files get written, and logged is the path that the
    // single log line must name.
    struct Case {
        const char* name;
        bool atlas, json;
        std::string jsonText;
        const char* logged;
    };
    const std::string good = animfixture::skeletonJson();
    const Case cases[] = {
        {"cut short", true, true, good.substr(0, good.size() / 2), "spine/test/hero.json"},
        {"no parts", true, true, "{\"skeleton\": \"hero\", \"clips\": []}", "spine/test/hero.json"},
        {"no description", true, false, "", "spine/test/hero.json"},
        {"no atlas", false, true, good, "spine/test/hero.atlas"},
    };
    for (const Case& c : cases) {
        Harness h;
        if (c.atlas) animfixture::writeAsset(h, "spine/test/hero.atlas", animfixture::atlasText());
        if (c.json) animfixture::writeAsset(h, "spine/test/hero.json", c.jsonText);
        eng::LazySkeleton lazy(h.files(), "spine/test/hero.atlas", "spine/test/hero.json");
        EXPECT_FALSE(h.logged(c.logged)) << c.name << ": nothing is read before the first use";
        EXPECT_FALSE(lazy.data()) << c.name;
        // True after a failure as well: it means the files were tried, not that there is a
        // skeleton. That is what stops the next data() from trying again.
        EXPECT_TRUE(lazy.read()) << c.name;
        EXPECT_FALSE(lazy.data()) << c.name;
        // data() has been called twice by now, so a count of 1 shows that the failure is
        // remembered.
        EXPECT_EQ(h.loggedCount(c.logged), 1) << c.name << ": refused once, not again at every use";
    }
    EXPECT_FALSE(eng::LazySkeleton().data()) << "an empty entry reads nothing";
}

// The highest track with a clip is the one shown. Each clip puts the body somewhere else (skill_
// at x 100, run_ at -50, stand_ moving from 0 to 10), so the body's x tells which track the pose
// came from.
TEST(SkeletonNode, AHigherTrackHidesTheLowerOnesWhoseTimeRunsOn) {
    SkeletonWorld w;
    auto node = w.add();
    ASSERT_TRUE(node->setAnimation(0, "stand_", true));
    ASSERT_TRUE(node->setAnimation(2, "skill_", false));
    w.h.advance(0.25);
    EXPECT_EQ(node->shownTrack(), 2);
    EXPECT_FLOAT_EQ(bodyX(*node), 100);
    EXPECT_NEAR(node->timeOn(0), 0.25, 1e-9) << "track 0 plays on unseen";
    EXPECT_FLOAT_EQ(node->currentPose()[1].alpha, 0);
    ASSERT_TRUE(node->setAnimation(1, "run_", true));
    EXPECT_EQ(node->shownTrack(), 2) << "a track below the shown one stays hidden";
    // This brings skill_ to its full 0.5 s. It does not loop, so its track empties and the next
    // one down takes over.
    w.h.advance(0.25);
    EXPECT_EQ(node->shownTrack(), 1) << "skill_ ended, run_ on track 1 shows";
    EXPECT_FLOAT_EQ(bodyX(*node), -50);
    node->clearTrack(1);
    EXPECT_EQ(node->shownTrack(), 0);
    // Track 0 has run 0.25 + 0.25 s while hidden, and halfway through stand_ the x is 10 × 0.5 =
    // 5. Had it paused while hidden, x would be 0.
    EXPECT_NEAR(bodyX(*node), 5, 1e-4) << "stand_ at 0.5 s";
}

TEST(SkeletonNode, UnknownClipsAndTracksLeaveTheTrackAsItWas) {
    SkeletonWorld w;
    auto node = w.add();
    ASSERT_TRUE(node->setAnimation(2, "stand_", true));
    w.h.advance(0.1);
    // An unknown clip, an empty name, and a track beyond either end: other tests here use tracks 0
    // to 4, so -1 and 5 lie just outside.
    const std::pair<int, const char*> cases[] = {{2, "skill_x"}, {2, ""}, {-1, "skill_"}, {5, "skill_"}};
    for (const auto& [track, clip] : cases) {
        EXPECT_FALSE(node->setAnimation(track, clip, false)) << track << " " << clip;
        // Refusal has to come before any change to the track. If the old entry were cleared first,
        // a mistyped clip name would stop what was playing.
        EXPECT_EQ(node->clipOn(2), "stand_");
        EXPECT_NEAR(node->timeOn(2), 0.1, 1e-9);
    }
    EXPECT_TRUE(w.h.logged("no clip skill_x"));
    EXPECT_TRUE(w.h.logged("track 5"));
}

TEST(SkeletonNode, ClearingEveryTrackShowsTheSetupPose) {
    SkeletonWorld w;
    auto node = w.add();
    node->setAnimation(0, "stand_", true);
    node->setAnimation(3, "run_", true);
    w.h.advance(0.3);
    node->clearTracks();
    // -1 stands for no track shown.
    EXPECT_EQ(node->shownTrack(), -1);
    auto pose = node->currentPose();
    ASSERT_EQ(pose.size(), 2u);
    // The body's and the hat's places in the setup pose. Neither may keep anything from stand_ or
    // run_, which were 0.3 s in when cleared.
    EXPECT_EQ(Vec2(pose[0].x, pose[0].y), Vec2(0, 10));
    EXPECT_EQ(Vec2(pose[1].x, pose[1].y), Vec2(0, 30));
    w.h.advance(1.0);
    EXPECT_EQ(node->shownTrack(), -1);
}

TEST(SkeletonNode, ACompletedEntryIsRemovedBeforeTheListenerWhoMaySetANewOne) {
    SkeletonWorld w;
    auto node = w.add();
    std::vector<std::string> heard;
    // The listener is stored in the node, so it captures a plain pointer. A counted one would make
    // the node hold itself and never be freed.
    SkeletonNode* raw = node.get();
    // Notes whether the track is already empty when the listener is called. That order matters: if
    // the entry were removed after the call, a clip set by the listener on the same track would be
    // wiped out.
    node->setCompletionListener([&heard, raw](int track, const std::string& clip) {
        heard.push_back(std::to_string(track) + clip + (raw->clipOn(track).empty() ? " removed" : " still there"));
        if (track == 2) raw->setAnimation(0, "stand_", true);
    });
    ASSERT_TRUE(node->setAnimation(2, "skill_", false));
    // 0.5 s is exactly 30 frames: the end comes on frame 30, not before.
    for (int i = 0; i < 29; ++i) w.h.frame(kFrame);
    EXPECT_EQ(node->clipOn(2), "skill_");
    w.h.frame(kFrame);
    EXPECT_EQ(heard, std::vector<std::string>{"2skill_ removed"});
    EXPECT_EQ(node->shownTrack(), 0);
    EXPECT_EQ(node->clipOn(0), "stand_");
    // The new entry gets none of the frame in which it was set; its first step is the next frame,
    // which the check after it confirms.
    EXPECT_DOUBLE_EQ(node->timeOn(0), 0);
    w.h.frame(kFrame);
    EXPECT_DOUBLE_EQ(node->timeOn(0), kFrame);
    w.h.advance(0.3);
    // Playing skill_ again switches track 0 back to the start of stand_.
    ASSERT_TRUE(node->setAnimation(2, "skill_", false));
    w.h.advance(0.5);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(node->shownTrack(), 0);
    // Just before this, stand_ was about 0.8 s in, so 0 shows that setting the same clip again
    // restarts it.
    EXPECT_DOUBLE_EQ(node->timeOn(0), 0);
}

TEST(SkeletonNode, AnEntrySetDuringTheStepCountsFromTheNextFrame) {
    SkeletonWorld w;
    auto node = w.add();
    SkeletonNode* raw = node.get();
    node->setCompletionListener([raw](int track, const std::string&) {
        // If the step goes through the tracks upwards, it comes to track 3 after this call.
        // Without a guard, run_ would then be moved on by the frame that started it.
        if (track == 0) raw->setAnimation(3, "run_", false);  // a track the same step reaches later
    });
    node->setAnimation(0, "skill_", false);
    w.h.advance(0.5);
    EXPECT_EQ(node->clipOn(3), "run_");
    EXPECT_DOUBLE_EQ(node->timeOn(3), 0);
    w.h.frame(kFrame);
    EXPECT_DOUBLE_EQ(node->timeOn(3), kFrame);
}

TEST(SkeletonNode, ALoopingEntryReportsEveryLoopEnd) {
    SkeletonWorld w;
    auto node = w.add();
    std::vector<int> tracks;
    // Only track numbers are kept, so the list shows how the ends of the two loops interleave in
    // time.
    node->setCompletionListener([&](int track, const std::string&) { tracks.push_back(track); });
    node->setAnimation(0, "stand_", true);
    node->setAnimation(4, "run_", true);  // 0.6 s
    w.h.advance(2.5);
    // stand_ ends at 1.0 and 2.0; run_ at 0.6, 1.2, 1.8 and 2.4, each in its own frame order.
    EXPECT_EQ(tracks, (std::vector<int>{4, 0, 4, 4, 0, 4}));
    EXPECT_EQ(node->clipOn(0), "stand_");
    // 2.5 s less two whole loops of 1 s leaves 0.5. The tolerance covers the rounding from adding
    // up many frames.
    EXPECT_NEAR(node->timeOn(0), 0.5, 1e-6);
    // A long frame catches up every loop end it covers.
    tracks.clear();
    node->clearTrack(4);
    // From 0.5 s a single frame of 3 s reaches 3.5 and passes the ends at 1, 2 and 3, hence three
    // reports.
    w.h.frame(3.0);
    EXPECT_EQ(tracks, (std::vector<int>{0, 0, 0}));
}

TEST(SkeletonNode, AListenerMayRemoveTheNode) {
    // Two counts are kept: this one, from before the world exists, must be met again when the
    // world is gone, and the inner one, which includes the scene, once the node alone has gone.
    const int64_t baseline = Harness::liveNodes();
    {
        SkeletonWorld w;
        const int64_t before = Harness::liveNodes();
        {
            auto node = w.add();
            SkeletonNode* raw = node.get();
            int calls = 0;
            node->setCompletionListener([raw, &calls](int, const std::string&) {
                ++calls;
                raw->removeFromParent();
            });
            node->setAnimation(0, "stand_", true);
            node->setAnimation(2, "skill_", false);
            // From here on, removeFromParent in the listener lets go of the last holder while the
            // node is in the middle of its own step. The node has to survive until that step is
            // done with it.
            node.reset();  // only the tree holds it now
            w.h.advance(0.5);
            EXPECT_EQ(calls, 1) << "nothing of the node runs after its removal";
        }
        // Runs on after the removal, so a leftover callback to the node would show itself before
        // the count is taken.
        w.h.advance(0.1);
        EXPECT_EQ(Harness::liveNodes(), before);
    }
    EXPECT_EQ(Harness::liveNodes(), baseline);
}

TEST(SkeletonNode, RestsOffTheTreeAndIgnoresTheGamesTimerCalls) {
    SkeletonWorld w;
    auto node = SkeletonNode::create(w.data);
    node->setAnimation(0, "stand_", true);
    w.h.advance(0.5);
    EXPECT_DOUBLE_EQ(node->timeOn(0), 0) << "built off the tree, it waits";
    w.h.scene()->addChild(node);
    w.h.advance(0.2);
    // Playback must not hang on the timers and actions that these two calls cancel. The time still
    // reaches 0.2 + 0.2 = 0.4 s.
    node->unscheduleAll();
    node->stopAllActions();
    w.h.advance(0.2);
    EXPECT_NEAR(node->timeOn(0), 0.4, 1e-9);
    // The local pointer keeps the node alive off the tree, so its clock can be read and found
    // standing at 0.4.
    node->removeFromParent(false);
    w.h.advance(1.0);
    EXPECT_NEAR(node->timeOn(0), 0.4, 1e-9);
}

TEST(SkeletonNode, PartsAreDrawnWhereTheirPoseAndTheNodePutThem) {
    SkeletonWorld w(90);  // the body turned a quarter counter-clockwise in the setup pose
    auto node = w.add();
    node->setPosition(100, 100);
    node->setScale(-1, 1);  // mirrored, as enemies are
    node->setOpacity(200);
    auto quads = w.h.director().buildDrawList().quadsOf("spine/test/hero.png");
    ASSERT_EQ(quads.size(), 2u);
    // Body: region 10×20 anchored at (5, 0); a corner (u, v) goes to (−(v), u − 5) + (0, 10), then x mirrored.
    const auto& body = quads[0];
    EXPECT_EQ(body.source, eng::Rect(2, 2, 10, 20));
    // Corner (0, 0) goes to (0, -5), then to (0, 5) with the part's offset, and lands at (100,
    // 105). Corner (10, 20) goes to (-20, 5), then (-20, 15), is mirrored to (20, 15) and lands at
    // (120, 115). The order is (0, 0), (10, 0), (10, 20), (0, 20) in the region's own corners.
    const Vec2 expected[4] = {{100, 105}, {100, 115}, {120, 115}, {120, 105}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(body.corners[i].x, expected[i].x, 1e-4) << i;
        EXPECT_NEAR(body.corners[i].y, expected[i].y, 1e-4) << i;
    }
    EXPECT_EQ(body.opacity, 200);
    // A part with alpha 0 is not drawn.
    node->setAnimation(0, "skill_", true);
    // No frame has run since the clip was set, so the draw list must take the pose of the new clip
    // at once. Only the hat has alpha 0; the body's quad remains.
    EXPECT_EQ(w.h.director().buildDrawList().quadsOf("spine/test/hero.png").size(), 1u);
}

TEST(SkeletonNode, DisposedDataLeavesAnEmptyNodeNotADanglingOne) {
    SkeletonWorld w;
    auto node = w.add();
    node->setAnimation(0, "stand_", true);
    w.h.advance(0.1);
    // Drops the data while the node is still in the scene with a clip playing. Reading the pose,
    // drawing, stepping and setting a clip must each cope with that.
    w.data.reset();  // the game's list lets go at teardown
    EXPECT_TRUE(node->currentPose().empty());
    EXPECT_TRUE(w.h.director().buildDrawList().quads().empty());
    w.h.advance(0.1);
    EXPECT_FALSE(node->setAnimation(0, "stand_", true));
    // The entry that was playing no longer counts as shown, although nobody cleared its track.
    EXPECT_EQ(node->shownTrack(), -1);
}

}  // namespace
