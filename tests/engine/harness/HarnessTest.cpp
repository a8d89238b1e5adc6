// The headless harness: time stepping, tag paths, queries, the tree dump,
// taps that check who would take them, and its temporary world.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/scene/TestNodes.h"
#include "harness/Harness.h"
#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/MoveTo.h"
#include "scene/Sprite.h"

using enginetest::sheetText;
using eng::Harness;
using eng::HarnessOptions;
using eng::Node;
using eng::RefPtr;
using eng::Vec2;

namespace {

// Every test here builds a Harness of its own, hangs nodes below h.scene(), and reads the outcome
// back through find, info, dump, lastError, logRecords or the file system. Time moves when a test
// calls advance, so a test that never does sees its nodes exactly as it set them up. The helper
// tagged attaches a bare Node and takes the tag before z, the reverse of addChild, because the
// paths given to find are made of tags.
RefPtr<Node> tagged(Node* parent, int tag, int z = 0) {
    auto n = Node::create();
    parent->addChild(n, z, tag);
    return n;
}

TEST(Harness, AdvanceRunsSixtiethFramesPlusAPartialLastOne) {
    struct Case {
        double seconds;
        int frames;
    };
    // 0.51 s is 30 whole sixtieths (0.5 s) plus a 0.01 s rest, so 31 frames. 0.001 s is all rest
    // and still costs one frame, zero costs none, and 5.0 s must give exactly 300 with no extra
    // frame from rounding.
    for (Case c : {Case{0.5, 30}, Case{0.51, 31}, Case{1.0 / 60, 1}, Case{0.001, 1}, Case{0, 0}, Case{5.0, 300}}) {
        Harness h;
        auto n = tagged(h.scene(), 1);
        int frames = 0;
        // Interval 0 fires on every frame, which makes the counter a frame count.
        n->schedule("count", 0, [&](float) { ++frames; });
        int64_t wall = h.clock().now();
        h.advance(c.seconds);
        EXPECT_EQ(frames, c.frames) << c.seconds;
        EXPECT_NEAR(h.director().elapsedTime(), c.seconds, 1e-9) << c.seconds;
        // The clock counts whole seconds, so 0.51 s leaves it unchanged and 5.0 s moves it by 5.
        EXPECT_EQ(h.clock().now(), wall + static_cast<int64_t>(c.seconds + 1e-9)) << "the manual clock follows";
    }
}

// A path starts at the scene's children, not at the scene itself. Both rows carry tag 552, and
// their z order matches the order they were added in, so "#1" and "#2" mean the same row either
// way.
TEST(Harness, TagPathsTakeTheFirstMatchOrTheNthSibling) {
    Harness h;
    auto root = tagged(h.scene(), 0);
    auto city = tagged(root.get(), 2);
    auto popup = tagged(city.get(), 10000);
    auto firstRow = tagged(popup.get(), 552, 1);
    auto secondRow = tagged(popup.get(), 552, 2);
    auto label = tagged(secondRow.get(), 22);
    struct Case {
        const char* path;
        Node* expected;
    };
    // "#n" counts from 1. A step that matches commits the search: 552/22 stops at the first row
    // and does not try the second. Malformed paths give null rather than a partial match.
    const Case cases[] = {
        {"0/2/10000/552", firstRow.get()},
        {"0/2/10000/552#1", firstRow.get()},
        {"0/2/10000/552#2/22", label.get()},
        {"0/2/10000/552/22", nullptr},  // the first row has no label
        {"0/2/10000/552#3", nullptr},
        {"0", root.get()},
        {"", nullptr},
        {"0//2", nullptr},
        {"0/x", nullptr},
        {"0/2#0", nullptr},
        {"0/2#", nullptr},
        {"0/2/", nullptr},
        {"-1", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(h.find(c.path), c.expected) << c.path;
}

TEST(Harness, QueriesReportANodeInDesignUnits) {
    HarnessOptions o;
    // Twice the 800x480 design size in both directions, so sx() and sy() are 2 and design units
    // differ from window pixels.
    o.width = 1600;
    o.height = 960;
    Harness h(o);
    h.director().frameCache().addSheetFromText("u.plist", sheetText("u.png", {{"icon.png", 0, 0, 60, 60}}));
    auto root = eng::Layer::create();
    root->setScale(h.sx(), h.sy());
    h.scene()->addChild(root, 0, 0);
    auto icon = eng::Sprite::create("icon.png");
    icon->setPosition(2 * 400 + 0, 2 * 240 + 0);  // root coordinates: the layer is window-sized
    icon->setOpacity(50);
    icon->setColor({1, 2, 3});
    root->addChild(icon, 7, 49);
    // Time is never advanced in this test, so the action counts as running but has not moved the
    // icon when info reads its box.
    icon->runAction(eng::MoveTo::create(5, {0, 0}));
    // The timers list reports the key given here.
    icon->schedule("updateSecond", 1, [](float) {});
    eng::NodeInfo i = h.info(h.find("0/49"));
    EXPECT_EQ(i.type, "Sprite");
    EXPECT_EQ(i.tag, 49);
    EXPECT_EQ(i.z, 7);
    EXPECT_TRUE(i.visible);
    EXPECT_TRUE(i.running);
    EXPECT_TRUE(i.enabled);
    EXPECT_EQ(i.frameName, "icon.png");
    EXPECT_EQ(i.size, eng::Size(60, 60));
    EXPECT_EQ(i.opacity, 50);
    EXPECT_EQ(i.color, eng::Color3B(1, 2, 3));
    EXPECT_EQ(i.runningActions, 1);
    EXPECT_EQ(i.timers, (std::vector<std::string>{"updateSecond"}));
    // Root coordinates (800,480) are the window's centre; the 60-pixel icon doubles to 120
    // window pixels, 60 design units.
    EXPECT_EQ(i.worldBox, eng::Rect(370, 210, 60, 60));
}

// Each level is indented by two spaces. The hidden, scale and opacity parts appear on the nodes
// that changed them and are absent from the untouched root, so a change to the defaults or to the
// number format shows up here.
TEST(Harness, DumpListsTheTreeOneNodePerLine) {
    Harness h;
    auto root = tagged(h.scene(), 0);
    auto a = tagged(root.get(), 5, -1);
    a->setPosition(1.5f, 2);
    a->setVisible(false);
    auto b = tagged(root.get(), 6, 3);
    b->setScale(0.5f, -1);
    b->setOpacity(10);
    EXPECT_EQ(h.dump(root.get()),
              "Node tag=0 z=0 pos=(0,0) size=0x0\n"
              "  Node tag=5 z=-1 pos=(1.5,2) size=0x0 hidden\n"
              "  Node tag=6 z=3 pos=(0,0) size=0x0 scale=(0.5,-1) opacity=10\n");
    // rfind with position 0 can match at the start and nowhere else, so this is a prefix test. The
    // scene was given no tag and its line has no tag part, while a tag of 0 is printed.
    EXPECT_EQ(h.dump().rfind("Scene z=0 pos=(0,0) size=800x480\n", 0), 0u);
}

TEST(Harness, TapChecksTheFrontMostReceiverAndTapAtScalesDesignPoints) {
    HarnessOptions o;
    o.width = 1600;
    o.height = 960;
    Harness h(o);
    h.director().frameCache().addSheetFromText("u.plist", sheetText("u.png", {{"bt.png", 0, 0, 100, 40}}));
    int taps = 0;
    auto item = eng::MenuItem::createWithFrames("bt.png", "", "", [&](eng::MenuItem*) { ++taps; });
    // Window pixels: tapAt doubles its design point (400,240) to (800,480) and lands on the item's
    // centre.
    item->setPosition(800, 480);
    auto menu = eng::Menu::create({item});
    h.scene()->addChild(menu, 0, 1);
    h.tapAt({400, 240});
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(h.tap(item.get()));
    EXPECT_EQ(taps, 2);

    // This menu is never added to the scene, so the tap is refused before any receiver is looked
    // for.
    auto other = eng::Menu::create({});
    EXPECT_FALSE(h.tap(other.get()));
    EXPECT_NE(h.lastError().find("not running"), std::string::npos);
    EXPECT_FALSE(h.tap("1/99"));
    EXPECT_NE(h.lastError().find("no node at 1/99"), std::string::npos);

    // A disabled item takes no touch and nothing else lies under the point. The count staying at 2
    // shows that none of the refused taps reached the callback.
    item->setEnabled(false);
    EXPECT_FALSE(h.tap(item.get()));
    EXPECT_NE(h.lastError().find("no receiver"), std::string::npos);
    EXPECT_EQ(taps, 2);
}

TEST(Harness, LogLinesCarryTheirFrameTime) {
    Harness h;
    // Moves the frame time off zero, so that a record stamped with a default time would fail.
    h.advance(0.5);
    ENG_LOGW("probe %d", 7);
    // A local copy, which keeps the reference r below valid. The newest record is last.
    auto records = h.logRecords();
    ASSERT_FALSE(records.empty());
    const eng::LogRecord& r = records.back();
    EXPECT_NE(r.text.find("probe 7"), std::string::npos);
    EXPECT_NEAR(r.time, 0.5, 1e-9);
    EXPECT_EQ(r.level, eng::LogLevel::Warn);
}

TEST(Harness, WritableDirectoryIsFreshAndRemovedAfterwards) {
    // Declared outside the block so the path can still be checked once the Harness is destroyed.
    std::string dir;
    {
        Harness h;
        dir = h.files().writablePath();
        EXPECT_EQ(dir.back(), '/');
        EXPECT_TRUE(std::filesystem::is_directory(dir));
        EXPECT_TRUE(std::filesystem::is_empty(dir));
        // The backslash stays part of the file name instead of becoming a separator, as the next
        // check on dir + "\\settings.xml" shows.
        ASSERT_TRUE(h.files().writeAtomic(h.files().writablePathFor("\\settings.xml"), "<at/>"));
        EXPECT_TRUE(std::filesystem::exists(dir + "\\settings.xml"));
    }
    EXPECT_FALSE(std::filesystem::exists(dir));

    // A named save folder is used as it is and kept.
    std::string kept = std::filesystem::temp_directory_path() / "belq_harness_kept_saves";
    // Clears what an interrupted earlier run may have left, so the file found at the end is the
    // one written here.
    std::filesystem::remove_all(kept);
    {
        HarnessOptions o;
        o.writablePath = kept;
        Harness h(o);
        // The folder was given without a trailing slash; the harness adds it.
        EXPECT_EQ(h.files().writablePath(), kept + "/");
        ASSERT_TRUE(h.files().writeAtomic(h.files().writablePathFor("\\settings.xml"), "<at/>"));
    }
    EXPECT_TRUE(std::filesystem::exists(kept + "/\\settings.xml"));
    std::filesystem::remove_all(kept);
}

}  // namespace
