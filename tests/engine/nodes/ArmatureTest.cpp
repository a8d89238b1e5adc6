// The armature store and armature node: loading by three files, removal by
// description, frames kept out of the global cache, playing with the data's
// or a forced loop, movement events, and handlers that stop or remove the
// armature.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim/Armature.h"
#include "anim/ArmatureStore.h"
#include "engine/nodes/AnimFixtures.h"
#include "scene/DrawList.h"

using eng::Armature;
using eng::Harness;

namespace {

// Three of these make 0.05 s, the time of one armature frame in the fixture.
constexpr double kFrame = 1.0 / 60;
// Must match the picture path that addArmature() builds for "fx", since the draw list is searched
// by it.
const char* kPicture = "spine/ui/fx/fx0.png";

// A harness with the "fx" armature loaded, plus a log of movement events. The handlers set by
// add() point back at this object, so it must stay in place while they can run.
struct ArmatureWorld {
    Harness h;
    std::vector<std::string> events;
    ArmatureWorld() {
        animfixture::writeArmature(h);
        EXPECT_TRUE(animfixture::addArmature(h));
    }
    // Puts a new armature into the scene and logs each event as its number and movement: "0play"
    // is a start, "1burst" a completion and "2play" the end of a looping round.
    eng::RefPtr<Armature> add() {
        auto a = Armature::create("fx");
        h.scene()->addChild(a);
        a->setMovementEventHandler([this](Armature*, Armature::MovementEventType type, const std::string& m) {
            events.push_back(std::to_string(type) + m);
        });
        return a;
    }
};

TEST(ArmatureStore, KeepsItsFramesToItselfAndForgetsByDescription) {
    ArmatureWorld w;
    auto& store = w.h.director().armatures();
    auto data = store.armature("fx");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->size(), eng::Size(100, 100));
    ASSERT_EQ(data->movements().size(), 2u);
    EXPECT_TRUE(data->movements()[0].loop);
    // Four frames of 0.05 s.
    EXPECT_NEAR(data->movements()[0].duration, 0.2, 1e-9);
    EXPECT_EQ(data->movements()[0].frames[1].picture->texture(), kPicture);
    EXPECT_TRUE(w.h.director().frameCache().names().empty()) << "no armature frame in the global cache";
    EXPECT_TRUE(animfixture::addArmature(w.h)) << "the same description again does nothing";

    auto live = w.add();
    // Started before the removal, so this node must keep the data alive by itself afterwards.
    live->playWithIndex(0);
    w.h.advance(0.06);
    store.removeArmatureFileInfo("spine/ui/fx/fx.ExportJson");
    EXPECT_FALSE(store.armature("fx"));
    auto late = Armature::create("fx");
    ASSERT_TRUE(late);
    EXPECT_FALSE(late->data()) << "removed: new ones come out empty";
    // The one already playing keeps its pictures and goes on.
    w.h.advance(0.05);
    // 0.06 s before the removal and 0.05 s after make 0.11 s, which falls in frame 2 (0.10 to 0.15
    // s). That frame's x in the sheet is 2 + 2 × 102 = 206.
    auto quads = w.h.director().buildDrawList().quadsOf(kPicture);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].source, eng::Rect(206, 2, 100, 100)) << "frame 2";
    store.removeArmatureFileInfo("spine/ui/fx/fx.ExportJson");  // twice: nothing
}

TEST(ArmatureStore, RefusesMissingAndDamagedFiles) {
    Harness h;
    auto& store = h.director().armatures();
    // This harness has had no files written to it, so the load fails and the log names the missing
    // plist.
    EXPECT_FALSE(store.addArmatureFileInfo("a.png", "a.plist", "a.ExportJson"));
    EXPECT_TRUE(h.logged("a.plist"));
    const std::string good = animfixture::armatureJson();
    // Changes just the first match in a fresh copy of the good text, so the "zero frame time" case
    // damages one frame and leaves the other five intact. The searched text must occur in it, or
    // replace would throw.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        return s.replace(s.find(from), from.size(), to);
    };
    const std::pair<const char*, std::string> cases[] = {
        {"not JSON", "{\"armature\""},
        {"no name", replaced("\"armature\": \"fx\"", "\"armature\": \"\"")},
        {"no movements", replaced("\"movements\"", "\"moves\"")},
        {"zero frame time", replaced("\"duration\": 0.05}", "\"duration\": 0}")},
    };
    for (const auto& [name, text] : cases) {
        EXPECT_FALSE(store.addFromText("fx0.png", "fx0.plist", animfixture::armatureSheet(), "fx.ExportJson", text))
            << name;
        // A refused description must leave nothing under its name; a leftover would also make the
        // good load below fail as a duplicate.
        EXPECT_FALSE(store.armature("fx")) << name;
    }
    EXPECT_TRUE(store.addFromText("fx0.png", "fx0.plist", animfixture::armatureSheet(), "fx.ExportJson", good));
    // Same armature name but another description path. This is refused, whereas repeating the same
    // path succeeds and does nothing.
    EXPECT_FALSE(store.addFromText("fx0.png", "fx0.plist", animfixture::armatureSheet(), "other/fx.ExportJson", good))
        << "a second description with a name already loaded";
    EXPECT_TRUE(h.logged("already loaded"));
}

TEST(Armature, AnUnknownNameGivesAnEmptyNode) {
    ArmatureWorld w;
    auto a = Armature::create("nothing");
    ASSERT_TRUE(a);
    w.h.scene()->addChild(a);
    EXPECT_TRUE(w.h.logged("armature nothing"));
    EXPECT_EQ(a->contentSize(), eng::Size(0, 0));
    // With no data neither way of playing starts anything, and both report it by returning false.
    EXPECT_FALSE(a->playWithIndex(0));
    EXPECT_FALSE(a->play("play"));
    w.h.advance(0.5);
    EXPECT_TRUE(w.h.director().buildDrawList().quads().empty());
}

TEST(Armature, TheContentBoxComesFromTheDataUnderAnyAnchorAndScale) {
    ArmatureWorld w;
    auto a = w.add();
    a->setAnchorPoint({0.5f, 0.1f});
    a->setPosition(300, 200);
    a->setScale(0.6f, 0.3f);
    a->playWithIndex(0);
    // The scaled box is 100 × 0.6 = 60 wide and 100 × 0.3 = 30 high. The anchor puts its left edge
    // at 300 − 0.5 × 60 = 270 and its bottom at 200 − 0.1 × 30 = 197.
    eng::Rect box = a->worldBox();
    EXPECT_FLOAT_EQ(box.minX(), 270);
    EXPECT_FLOAT_EQ(box.size.width, 60);
    EXPECT_FLOAT_EQ(box.minY(), 197);
    EXPECT_FLOAT_EQ(box.size.height, 30);
    auto quads = w.h.director().buildDrawList().quadsOf(kPicture);
    ASSERT_EQ(quads.size(), 1u);
    // The drawn frame is as large as the armature's box, so both must cover the same area.
    EXPECT_EQ(quads[0].bounds(), box);
}

TEST(Armature, FramesFollowTheirDurations) {
    ArmatureWorld w;
    auto a = w.add();
    ASSERT_TRUE(a->play("play"));
    EXPECT_EQ(a->frameName(), "fx_00.png");
    // Two frames are about 0.033 s, still inside the first 0.05 s.
    for (int i = 0; i < 2; ++i) w.h.frame(kFrame);
    EXPECT_EQ(a->frameName(), "fx_00.png");
    w.h.frame(kFrame);  // 0.05 s: exactly the first frame's time
    EXPECT_EQ(a->frameName(), "fx_01.png");
    // 0.15 s in all, the exact start of frame 3; the next 0.05 s completes the 0.2 s round and
    // wraps to frame 0.
    w.h.advance(0.1);
    EXPECT_EQ(a->frameName(), "fx_03.png");
    w.h.advance(0.05);
    EXPECT_EQ(a->frameName(), "fx_00.png") << "looped round";
}

TEST(Armature, LoopingFollowsTheDataOrTheCaller) {
    struct Case {
        const char* movement;
        Armature::Loop loop;
        std::vector<std::string> events;  // after 0.43 s
        bool playing;
        const char* shown;
    };
    // After 0.43 s a looping "play" (0.2 s) has ended two rounds and is 0.03 s into its third, on
    // frame 0. A looping "burst" (0.1 s) has ended four and is 0.03 s into the fifth, on its first
    // picture, fx_04. Without a loop, one completion is reported and the last picture stays.
    const Case cases[] = {
        {"play", Armature::Loop::FromData, {"0play", "2play", "2play"}, true, "fx_00.png"},
        {"play", Armature::Loop::Off, {"0play", "1play"}, false, "fx_03.png"},
        {"burst", Armature::Loop::FromData, {"0burst", "1burst"}, false, "fx_05.png"},
        {"burst", Armature::Loop::On, {"0burst", "2burst", "2burst", "2burst", "2burst"}, true, "fx_04.png"},
    };
    for (const auto& c : cases) {
        ArmatureWorld w;
        auto a = w.add();
        ASSERT_TRUE(a->play(c.movement, c.loop));
        // play() itself reports nothing, so a handler is never called from inside it here; the
        // start event waits for time to pass.
        EXPECT_TRUE(w.events.empty()) << "the start comes with the movement's first frame of time";
        w.h.advance(0.43);
        EXPECT_EQ(w.events, c.events) << c.movement << " " << int(c.loop);
        EXPECT_EQ(a->isPlaying(), c.playing) << c.movement;
        EXPECT_EQ(a->frameName(), c.shown) << c.movement;
    }
}

TEST(Armature, ACompleteComesOnTheFrameItsTimeIsUp) {
    ArmatureWorld w;
    auto a = w.add();
    a->play("burst");  // 0.1 s: six frames
    // Five frames are about 0.083 s, short of 0.1 s. The sixth reaches it exactly, so rounding
    // must not push the completion to a seventh.
    for (int i = 0; i < 5; ++i) w.h.frame(kFrame);
    EXPECT_EQ(w.events, std::vector<std::string>{"0burst"});
    w.h.frame(kFrame);
    EXPECT_EQ(w.events, (std::vector<std::string>{"0burst", "1burst"}));
}

TEST(Armature, StopHoldsTheFrameAndAHandlerMayStopOrReplay) {
    ArmatureWorld w;
    auto a = w.add();
    a->playWithIndex(0);
    w.h.advance(0.06);
    a->stop();
    // Stopped at 0.06 s on frame 1; the half second that follows must not move it.
    w.h.advance(0.5);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ(a->frameName(), "fx_01.png");

    // A handler that stops the looping movement at its first round's end.
    a->setMovementEventHandler([](Armature* self, Armature::MovementEventType type, const std::string&) {
        if (type == Armature::kLoopComplete) self->stop();
    });
    a->playWithIndex(0);
    // One second holds five rounds of 0.2 s, so without the check for the stop the node would go
    // on through the remaining rounds.
    w.h.frame(1.0);  // a long frame: the catch-up stops after the handler's stop
    EXPECT_FALSE(a->isPlaying());

    // A handler that plays another movement when one completes.
    std::vector<std::string> seen;
    a->setMovementEventHandler([&seen](Armature* self, Armature::MovementEventType type, const std::string& m) {
        seen.push_back(std::to_string(type) + m);
        // Starts a new movement from inside the completion event, so the node must not overwrite
        // it with the finished state once the handler returns.
        if (type == Armature::kComplete) self->play("play");
    });
    a->play("burst");
    // "burst" completes at 0.1 s. The remaining 0.05 s is enough for the start of "play" but not
    // for its first 0.2 s round, so no "2play" appears.
    w.h.advance(0.15);
    EXPECT_EQ(seen, (std::vector<std::string>{"0burst", "1burst", "0play"}));
    EXPECT_EQ(a->currentMovement(), "play");
    EXPECT_TRUE(a->isPlaying());
}

TEST(Armature, AHandlerMayRemoveTheArmature) {
    // Two counts are compared: this one shows that the whole world is released, and the one taken
    // inside it that each removed armature is.
    const int64_t baseline = Harness::liveNodes();
    {
        ArmatureWorld w;
        const int64_t before = Harness::liveNodes();
        for (auto type : {Armature::kStart, Armature::kComplete}) {
            int calls = 0;
            {
                // The local reference ends with this block, leaving the scene as the owner.
                // Removal inside the handler can then drop the last reference while the armature
                // is still sending its event, which is the case being tested.
                auto a = Armature::create("fx");
                w.h.scene()->addChild(a);
                a->setMovementEventHandler([&calls, type](Armature* self, Armature::MovementEventType t, const std::string&) {
                    ++calls;
                    if (t == type) self->removeFromParent();
                });
                a->play("burst");
            }
            w.h.advance(0.3);
            // Removal at the start leaves one call. Removal at completion leaves two, the start
            // and the completion.
            EXPECT_EQ(calls, type == Armature::kStart ? 1 : 2) << "nothing more after the removal";
            EXPECT_EQ(Harness::liveNodes(), before);
        }
    }
    EXPECT_EQ(Harness::liveNodes(), baseline);
}

TEST(Armature, RestsOffTheTreeAndIgnoresTheGamesTimerCalls) {
    ArmatureWorld w;
    auto a = Armature::create("fx");
    a->playWithIndex(0);
    w.h.advance(0.5);
    EXPECT_EQ(a->frameName(), "fx_00.png") << "not in the tree: no time passes";
    w.h.scene()->addChild(a);
    // Clearing the node's scheduled timers must not halt the animation, so its progress cannot
    // depend on a timer that this call removes.
    a->unscheduleAll();
    w.h.advance(0.05);
    EXPECT_EQ(a->frameName(), "fx_01.png");
    a->removeFromParent(false);
    w.h.advance(0.3);
    EXPECT_EQ(a->frameName(), "fx_01.png");
    w.h.scene()->addChild(a);
    // The 0.3 s spent off the tree does not count: 0.05 s before the removal and 0.05 s after make
    // 0.1 s, the start of frame 2.
    w.h.advance(0.05);
    EXPECT_EQ(a->frameName(), "fx_02.png") << "resumed where it was";
}

}  // namespace
