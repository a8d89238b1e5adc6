// Scripted headless runs of the fixture game through the application
// runner: taps, shots, waits, drags, keys, background and foreground, and
// the failures that must stop a run with a message naming the line.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "FixtureGame.h"
#include "backend/Screenshot.h"
#include "runner/Application.h"
#include "runner/CommandLine.h"
#include "support/TempDir.h"

using namespace runner_test;

namespace {

// Drops the alpha byte, so painted colours and the pixels of a shot compare by red, green and blue
// alone: kLampOn, 0xFF20C040, gives {32, 192, 64}.
backend_test::Rgb rgbOf(Uint32 argb) {
    return {int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF)};
}

// The colour at a window point (y up) of a saved picture.
backend_test::Rgb pixelAt(const std::string& png, int x, int y) {
    eng::SurfacePtr s = eng::Screenshot::loadPicture(png);
    // rgbOf() gives parts from 0 to 255, so a picture that did not load can equal no expected
    // colour.
    if (!s) return {-1, -1, -1};
    // Rows run from the top down, so y is flipped: y 240 in a picture 480 high reads row 239. The
    // pitch counts bytes, so the row is found through a Uint8 pointer before the cast lets x count
    // 32-bit pixels. The point must lie inside the picture.
    Uint32 p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + (s->h - 1 - y) * s->pitch)[x];
    return rgbOf(p);
}

// Each test gets fresh directories holding the fixture's assets, and an Observed that the game
// fills while an Application runs. run() and runScript() cover the common launch; tests that need
// other directories or another factory build their own Application.
class HeadlessRunTest : public ::testing::Test {
protected:
    void SetUp() override { writeFixtureAssets(assets.path()); }

    // Runs the fixture game with the given arguments after the directories.
    int run(std::vector<std::string> args) {
        std::vector<std::string> all = {"--headless", "--assets", assets.path(), "--save-dir", save.path() + "data"};
        all.insert(all.end(), args.begin(), args.end());
        auto parsed = eng::CommandLine::parse(all, eng::CommandLine::Defaults());
        // ASSERT needs a function that returns void, so a refused command line is only recorded as
        // a failure here and the code goes on.
        EXPECT_EQ(parsed.action, eng::CommandLine::Action::Run) << parsed.error;
        // Kept in a member so that a test can still read failure() after the run. On a second call
        // the new Application is built before the old one is destroyed.
        app = std::make_unique<eng::Application>(parsed.options, fixtureFactory(&seen));
        return app->run();
    }
    int runScript(const std::string& script) { return run({"--script-inline", script}); }

    TempDir assets, save, out;
    Observed seen;
    // Declared last and so destroyed first, while the directories and the Observed its factory
    // points to still exist.
    std::unique_ptr<eng::Application> app;
};

TEST_F(HeadlessRunTest, TapChangesTheShotAndTheRunEndsInOrder) {
    const backend_test::Rgb glyph{255, 255, 255}, black{0, 0, 0};
    struct Case {
        const char* before;
        backend_test::Rgb lamp;
        // Where the third letter of the new label text stands.
        backend_test::Rgb label;
    } cases[] = {
        {"", rgbOf(kLampOff), black},
        {"tap 200 240; ", rgbOf(kLampOn), glyph},
        {"tapnode 0/1/3/4; ", rgbOf(kLampOn), glyph},
        // A tap beside the button changes nothing.
        {"tap 300 240; ", rgbOf(kLampOff), black},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        // One test makes several runs, so a press seen in the last case must not carry over into
        // this one.
        seen = Observed();
        const std::string png = out.file("shot.png");
        // Without this, the picture of the previous case could pass for this one's if no shot were
        // written.
        std::filesystem::remove(png);
        ASSERT_EQ(runScript(std::string(c.before) + "shot " + png + "; quit"), 0) << app->failure();
        // Design points serve as window points here, which holds only in an 800x480 window, where
        // the container's scale is 1.
        EXPECT_EQ(pixelAt(png, int(kLampX), int(kLampY)), c.lamp);
        // No glyph in the test font's page is wider than 11, so at scale 2 the lone "A" covers at
        // most 22 points and leaves this pixel, 60 to the right, black. Only the longer text
        // reaches it.
        EXPECT_EQ(pixelAt(png, int(kLabelX) + 60, int(kLabelY)), c.label);
        // The old text's letter stays lit either way ("A" or the first "B").
        EXPECT_EQ(pixelAt(png, int(kLabelX) + 10, int(kLabelY)), glyph);
        // The plain colour and not kButtonPressed, even after a tap: the touch has already ended
        // when the shot is taken.
        EXPECT_EQ(pixelAt(png, int(kButtonX), int(kButtonY)), rgbOf(kButton));
        // The background stays black.
        EXPECT_EQ(pixelAt(png, 5, 5), (backend_test::Rgb{0, 0, 0}));
        EXPECT_TRUE(seen.exited) << "the running scene was not released at the end";
    }
}

TEST_F(HeadlessRunTest, AMissingFrameIsVisibleInTheShot) {
    eng::GameFactory base = fixtureFactory(&seen);
    eng::GameFactory withMissing = [&base](const eng::GameContext& ctx) {
        if (!base(ctx)) return false;
        auto ghost = eng::Sprite::create("no-such-frame.png");
        ghost->setPosition(100, 400);
        // z 2 puts the sprite in front of the root (z 0) and the badge (z 1).
        return ctx.scene.addChild(ghost, 2);
    };
    const std::string png = out.file("ghost.png");
    auto parsed = eng::CommandLine::parse({"--headless", "--assets", assets.path(), "--save-dir", save.path(),
                                           "--script-inline", "shot " + png},
                                          eng::CommandLine::Defaults());
    eng::Application a(parsed.options, withMissing);
    ASSERT_EQ(a.run(), 0) << a.failure();
    // A sprite with an unknown frame shows as magenta at its position instead of being left out.
    EXPECT_EQ(pixelAt(png, 100, 400), (backend_test::Rgb{255, 0, 255}));
}

TEST_F(HeadlessRunTest, TapsAreDesignPointsScaledToTheWindow) {
    const std::string png = out.file("big.png");
    ASSERT_EQ(run({"--size", "1600x960", "--script-inline", "tap 200 240; shot " + png}), 0) << app->failure();
    EXPECT_EQ(seen.buttonPresses, 1);
    // The container's scale is 2 here, so the lamp at design point (600, 240) stands at (1200,
    // 480). The tap at 200 240 must likewise land on window point (400, 480) to press the button.
    EXPECT_EQ(pixelAt(png, 1200, 480), rgbOf(kLampOn));
    eng::SurfacePtr s = eng::Screenshot::loadPicture(png);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 1600);
    EXPECT_EQ(s->h, 960);
}

TEST_F(HeadlessRunTest, ACommandThatCannotBeCarriedOutStopsTheRunNamingItsLine) {
    struct Case {
        std::string script;
        std::string expected;  // part of the message
    } cases[] = {
        {"frames 2\ntapnode 0/1/77\ntap 200 240", "line 2: 'tapnode 0/1/77'"},
        // The badge takes no touches, and the layer under it would not act on it.
        {"wait 0.5; tapnode 9; tap 200 240", "line 1: 'tapnode 9': the front-most receiver"},
        {"# a comment\n\nshot " + out.path() + "no/such/dir/x.png\ntap 200 240", "line 3: 'shot "},
        // The menu is no edit box.
        {"type 0/1/3 hello\ntap 200 240", "line 1: 'type 0/1/3 hello': not an edit box"},
        // A malformed command is refused before anything runs.
        {"tap 200 240\nfrobnicate 3", "line 2: 'frobnicate 3'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        seen = Observed();
        // Capturing starts before the run and ends before the checks, so err holds just what this
        // case printed.
        testing::internal::CaptureStderr();
        int status = runScript(c.script);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(status, 0);
        EXPECT_NE(app->failure().find(c.expected), std::string::npos) << app->failure();
        EXPECT_NE(err.find(c.expected), std::string::npos) << err;
        // Nothing after the failing command ran.
        EXPECT_EQ(seen.buttonPresses, 0);
    }
}

TEST_F(HeadlessRunTest, WaitsAndFramesRunTheRightFrames) {
    struct Case {
        const char* script;
        // A frame lasts 1/60 s. A wait of 0.11 s is 6.6 frames, so it takes seven, the last one
        // shortened so that the elapsed time is 0.11 and not 7/60.
        uint64_t frames;
        double seconds;
    } cases[] = {
        {"wait 1", 60, 1.0},
        {"wait 0.5; wait 0.5", 60, 1.0},
        {"wait 0.1", 6, 0.1},
        // Six whole frames and a partial one.
        {"wait 0.11", 7, 0.11},
        {"wait 0", 0, 0},
        {"frames 5", 5, 5.0 / 60},
        {"frames 3; quit; frames 3", 3, 3.0 / 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        seen = Observed();
        ASSERT_EQ(run({"--time", "1000000", "--script-inline", c.script}), 0) << app->failure();
        EXPECT_EQ(seen.framesAtExit, c.frames);
        EXPECT_NEAR(seen.elapsedAtExit, c.seconds, 1e-9);
        // The clock counts whole seconds from --time, so a wait of 0.11 leaves it at 1000000 and a
        // wait of 1 moves it to 1000001. The small addend keeps a sum just under a whole second
        // from being cut down to the one before.
        EXPECT_EQ(seen.clockAtExit, 1000000 + static_cast<int64_t>(c.seconds + 1e-9));
    }
}

TEST_F(HeadlessRunTest, BackgroundStopsTheLoopUntilForeground) {
    // The button is pressed in the background: its task waits for the loop.
    ASSERT_EQ(run({"--time", "5000", "--script-inline",
                   "frames 3; background; tap 200 240; wait 10; foreground; frames 2"}),
              0)
        << app->failure();
    EXPECT_EQ(seen.buttonPresses, 1);
    // The factory started the music, so Paused shows that going to the background had already
    // reached the audio engine when the tap came.
    EXPECT_EQ(seen.musicAtPress, eng::MusicState::Phase::Paused);
    EXPECT_EQ(seen.tasksRun, 1);
    // Three frames ran before the background and none during it, so the first one after foreground
    // is number 4.
    EXPECT_EQ(seen.taskFrame, 4u) << "the task should run in the first frame after foreground";
    EXPECT_EQ(seen.framesAtExit, 5u);
    // No tick in the background, though the wall clock moved on 10 s.
    EXPECT_EQ(seen.timerTicks, 0);
    EXPECT_EQ(seen.clockAtExit, 5010);
}

// One space ends the path and the rest is text, so the second space in "0/1/6  c" is typed too.
// Typing adds to what the box holds: "ab" and then " c" give "ab c".
TEST_F(HeadlessRunTest, TypeFillsTheEditBoxAtAPath) {
    struct Case {
        const char* script;
        std::string text;
    } cases[] = {
        {"type 0/1/6 Xin ch\xC3\xA0o", "Xin ch\xC3\xA0o"},
        {"type 0/1/6 ab; frames 2; type 0/1/6  c", "ab c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        seen = Observed();
        ASSERT_EQ(runScript(c.script), 0) << app->failure();
        EXPECT_EQ(seen.typed, c.text);
    }
}

TEST_F(HeadlessRunTest, TasksLeftAtTheEndRunBeforeTheSceneIsReleased) {
    // The button's task is still queued when the script ends.
    ASSERT_EQ(runScript("tap 200 240"), 0) << app->failure();
    EXPECT_EQ(seen.tasksRun, 1);
    // The order matters as well as the count: a queue drained after the release would give "exit"
    // first.
    EXPECT_EQ(seen.order, (std::vector<std::string>{"task", "exit"}));
}

TEST_F(HeadlessRunTest, DragsAndTheBackKeyReachTheGame) {
    ASSERT_EQ(run({"--size", "1600x960", "--script-inline", "drag 100 100 300 200 0.5; key back"}), 0)
        << app->failure();
    // front() and back() need a touch to look at, so an empty list has to end the test here.
    ASSERT_GE(seen.layerTouches.size(), 3u);
    EXPECT_EQ(seen.layerTouches.front().first, eng::TouchPhase::Began);
    // Window points are twice the script's design points: the drag goes from (200, 200) to (600,
    // 400). It starts clear of the button, so the layer gets it.
    EXPECT_EQ(seen.layerTouches.front().second, eng::Vec2(200, 200));
    EXPECT_EQ(seen.layerTouches.back().first, eng::TouchPhase::Ended);
    EXPECT_EQ(seen.layerTouches.back().second, eng::Vec2(600, 400));
    // One move per frame of the half second.
    EXPECT_EQ(seen.layerTouches.size(), 2u + 30u);
    // Only the moves use up frames; the press, the release and the back key add none to the 30.
    EXPECT_EQ(seen.framesAtExit, 30u);
    EXPECT_EQ(seen.backReleases, 1);
}

TEST_F(HeadlessRunTest, TheLaunchOptionsReachTheGamesServices) {
    const std::vector<std::string> args = {"--seed", "42", "--ca", "/etc/belq-test-ca.pem", "--time", "86400",
                                           "--tz", "+07:00", "--size", "1000x600", "--script-inline", "quit"};
    ASSERT_EQ(run(args), 0) << app->failure();
    int32_t first = seen.firstRandom;
    // The factory draws once, before the root is built, so its value must be the first of a new
    // stream with the same seed.
    EXPECT_EQ(first, eng::Random(42).next31());
    EXPECT_EQ(seen.caFile, "/etc/belq-test-ca.pem");
    EXPECT_EQ(seen.writablePath, save.path() + "data/");
    // 86400 s is exactly one day after the Unix epoch, midnight in UTC, which is 7 o'clock at
    // +07:00.
    EXPECT_EQ(seen.localHour, 7);
    EXPECT_EQ(seen.windowSize, eng::Size(1000, 600));
    // The same seed gives the same stream again.
    seen = Observed();
    ASSERT_EQ(run(args), 0);
    EXPECT_EQ(seen.firstRandom, first);
}

TEST_F(HeadlessRunTest, StartUpProblemsAreOneLineErrors) {
    // A regular file cannot be a parent directory, so the save directory file + "/sub" can never
    // be created.
    const std::string file = out.file("plain-file");
    out.write("plain-file", "x");
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    } cases[] = {
        {{"--headless", "--assets", out.path() + "missing", "--save-dir", save.path()}, "asset root"},
        {{"--headless", "--assets", assets.path(), "--save-dir", file + "/sub"}, "save directory"},
        {{"--headless", "--assets", assets.path(), "--save-dir", save.path(), "--script", out.path() + "none.txt"},
         "cannot read the script"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        auto parsed = eng::CommandLine::parse(c.args, eng::CommandLine::Defaults());
        // The parser accepts all three command lines; the problems come up only in run().
        ASSERT_EQ(parsed.action, eng::CommandLine::Action::Run);
        eng::Application a(parsed.options, fixtureFactory(&seen));
        testing::internal::CaptureStderr();
        EXPECT_EQ(a.run(), eng::Application::kExitFailure);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(a.failure().find(c.expected), std::string::npos) << a.failure();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        // seen is not reset between the cases, so a game built in any earlier one would show here
        // too.
        EXPECT_FALSE(seen.built) << "the game was built despite the start-up problem";
    }
}

TEST_F(HeadlessRunTest, AMissingSaveDirectoryIsCreated) {
    const std::string dir = save.path() + "deep/er/belqorin/";
    auto parsed = eng::CommandLine::parse(
        {"--headless", "--assets", assets.path(), "--save-dir", dir, "--script-inline", "frames 1"},
        eng::CommandLine::Defaults());
    eng::Application a(parsed.options, fixtureFactory(&seen));
    EXPECT_EQ(a.run(), 0) << a.failure();
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    // The write probe leaves nothing behind.
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST_F(HeadlessRunTest, WriteProbesThatAKilledStartLeftAreRemovedAtTheNextStart) {
    // What runs killed between making their probe and removing it left,
    // beside a file of the game's and a link that only looks like a probe.
    const std::string dir = save.path() + "saves/";
    std::filesystem::create_directories(dir);
    save.write("saves/.belq_write_probe_Ab12Cd", "");
    save.write("saves/.belq_write_probe_zz9", "x");
    save.write("saves/keep.xml", "<at />");
    save.write("outside", "not the game's");
    std::filesystem::create_symlink(save.path() + "outside", dir + ".belq_write_probe_link");
    auto parsed = eng::CommandLine::parse(
        {"--headless", "--assets", assets.path(), "--save-dir", dir, "--script-inline", "frames 1"},
        eng::CommandLine::Defaults());
    eng::Application a(parsed.options, fixtureFactory(&seen));
    ASSERT_EQ(a.run(), 0) << a.failure();
    std::vector<std::string> left;
    // Directory order is unspecified, so the names are sorted before they are compared; "." sorts
    // before "k".
    for (const auto& e : std::filesystem::directory_iterator(dir)) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".belq_write_probe_link", "keep.xml"}));
    EXPECT_EQ(save.read("outside"), std::optional<std::string>("not the game's")) << "a link is never followed";
}

}  // namespace

namespace {

// The game itself ends the run (the way a title's exit button does): the
// script stops at that frame as at quit, exit status 0, in shutdown order.
TEST_F(HeadlessRunTest, TheGameCanEndTheRunItself) {
    writeFixtureAssets(assets.path());
    std::vector<std::string> all = {"--headless",  "--assets", assets.path(), "--save-dir", save.path() + "data",
                                    "--script-inline", "wait 3; shot " + out.path() + "/late.png; quit"};
    auto parsed = eng::CommandLine::parse(all, eng::CommandLine::Defaults());
    ASSERT_EQ(parsed.action, eng::CommandLine::Action::Run) << parsed.error;
    eng::GameFactory fixture = fixtureFactory(&seen);
    eng::GameFactory leaving = [fixture](const eng::GameContext& ctx) {
        if (!fixture(ctx)) return false;
        // The timer's call-back runs long after the factory has returned, so it holds a pointer to
        // the director rather than a reference to ctx.
        eng::Director* director = &ctx.director;
        ctx.scene.scheduleOnce("leave", 1.0, [director](float) { director->requestQuit(); });
        return true;
    };
    app = std::make_unique<eng::Application>(parsed.options, leaving);
    EXPECT_EQ(app->run(), 0);
    EXPECT_FALSE(std::filesystem::exists(out.path() + "/late.png")) << "nothing of the script runs after the end";
    EXPECT_TRUE(seen.exited) << "the scene was released on the way out";
    EXPECT_GE(seen.elapsedAtExit, 1.0);
    // The bound is six frames past the timer's 1 s, well before the 3 s wait would have ended.
    EXPECT_LT(seen.elapsedAtExit, 1.1);
}

}  // namespace
