// The windowed loop under SDL's dummy video driver: a left click pushed as
// SDL events reaches the game as a tap, minimising stops the loop (a task
// posted then waits) and restoring starts it with one nominal frame, and
// SDL's quit request ends the run in order with the scene released.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "FixtureGame.h"
#include "backend/Screenshot.h"
#include "runner/Application.h"
#include "support/TempDir.h"

using namespace runner_test;

namespace {

void pushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.which = 0;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void pushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
}

void pushQuit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

// What the driving node saw.
struct Drive {
    int ticks = 0;
    bool clicked = false;
    bool minimised = false;
    bool quitting = false;
    uint64_t postFrame = 0, runFrame = 0;
    double postElapsed = 0, runElapsed = 0;
    int runs = 0;
    bool stoppedWhenRun = true;
    std::atomic<bool> minimisePushed{false};
    std::atomic<bool> restorePushed{false};
    bool restoredBeforeRun = false;
};

TEST(WindowedRun, ClicksLifecycleAndQuitThroughSdlEvents) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    TempDir assets, save;
    writeFixtureAssets(assets.path());
    Observed seen;
    Drive drive;

    eng::GameFactory base = fixtureFactory(&seen);
    eng::GameFactory factory = [&](const eng::GameContext& ctx) {
        if (!base(ctx)) return false;
        eng::Director* director = &ctx.director;
        auto driver = eng::Node::create();
        // One step per tick of the game: click, wait for the lamp, minimise
        // with a task posted, wait for the task, quit.
        driver->schedule("drive", 1.0 / 60, [&drive, &seen, director](float) {
            ++drive.ticks;
            if (!drive.clicked) {
                drive.clicked = true;
                pushMouse(SDL_MOUSEBUTTONDOWN, int(kButtonX), 480 - int(kButtonY));
                pushMouse(SDL_MOUSEBUTTONUP, int(kButtonX), 480 - int(kButtonY));
            } else if (!drive.minimised && seen.buttonPresses == 1) {
                drive.minimised = true;
                drive.postFrame = director->frameIndex();
                drive.postElapsed = director->elapsedTime();
                director->taskQueue().post([&drive, director] {
                    ++drive.runs;
                    drive.runFrame = director->frameIndex();
                    drive.runElapsed = director->elapsedTime();
                    drive.stoppedWhenRun = director->loopStopped();
                    drive.restoredBeforeRun = drive.restorePushed;
                });
                pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
                drive.minimisePushed = true;
            } else if (!drive.quitting && (drive.runs > 0 || drive.ticks > 600)) {
                // The tick limit ends a broken run instead of hanging.
                drive.quitting = true;
                pushQuit();
            }
        });
        ctx.scene.addChild(driver, 5, 77);
        return true;
    };

    // Restores the window some time after it was minimised, from outside the loop.
    std::atomic<bool> done{false};
    std::thread restorer([&] {
        while (!drive.minimisePushed && !done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (done) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        drive.restorePushed = true;
        pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    });

    eng::LaunchOptions options;
    options.assetsDir = assets.path();
    options.saveDir = save.path();
    eng::Application app(options, factory);
    int status = app.run();
    done = true;
    restorer.join();

    ASSERT_EQ(status, 0) << app.failure();
    EXPECT_LT(drive.ticks, 600) << "the run only ended at the tick limit";
    EXPECT_EQ(seen.buttonPresses, 1);
    EXPECT_EQ(seen.tasksRun, 1);
    // The task posted before minimising ran once, in the first frame after restoring.
    EXPECT_EQ(drive.runs, 1);
    EXPECT_EQ(drive.runFrame, drive.postFrame + 1);
    EXPECT_FALSE(drive.stoppedWhenRun);
    // No frame ran between minimising and restoring.
    EXPECT_TRUE(drive.restoredBeforeRun);
    EXPECT_NEAR(drive.runElapsed - drive.postElapsed, eng::Director::kFrameInterval, 1e-9);
    EXPECT_TRUE(seen.exited);
}

}  // namespace

namespace {

TEST(WindowedRun, AScriptRunsInTheWindowOnVirtualTime) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    TempDir assets, save, out;
    writeFixtureAssets(assets.path());
    struct Case {
        std::string script;
        bool endsItself;  // else the player (here: the game itself) closes the window
    } cases[] = {
        {"tap 200 240; shot " + out.file("w.png") + "; frames 3; quit", true},
        {"tap 200 240; shot " + out.file("w.png") + "; frames 3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Observed seen;
        eng::GameFactory base = fixtureFactory(&seen);
        eng::GameFactory factory = [&](const eng::GameContext& ctx) {
            if (!base(ctx)) return false;
            eng::Director* director = &ctx.director;
            auto closer = eng::Node::create();
            // Closes the window a few frames after the script's last one.
            closer->schedule("close", 1.0 / 60, [director](float) {
                if (director->frameIndex() == 6) pushQuit();
            });
            ctx.scene.addChild(closer, 5, 78);
            return true;
        };
        eng::LaunchOptions options;
        options.assetsDir = assets.path();
        options.saveDir = save.path();
        options.epoch = 1000;
        options.script = eng::LaunchOptions::Script::Inline;
        options.scriptValue = c.script;
        eng::Application app(options, factory);
        ASSERT_EQ(app.run(), 0) << app.failure();
        EXPECT_EQ(seen.buttonPresses, 1);
        eng::SurfacePtr shot = eng::Screenshot::loadPicture(out.file("w.png"));
        ASSERT_NE(shot, nullptr);
        Uint32 lamp = reinterpret_cast<Uint32*>(static_cast<Uint8*>(shot->pixels) +
                                                (shot->h - 1 - int(kLampY)) * shot->pitch)[int(kLampX)];
        EXPECT_EQ(lamp & 0xFFFFFF, kLampOn & 0xFFFFFF);
        if (c.endsItself) {
            EXPECT_EQ(seen.framesAtExit, 3u);
            EXPECT_NEAR(seen.elapsedAtExit, 3.0 / 60, 1e-9);
            EXPECT_EQ(seen.clockAtExit, 1000);
        } else {
            EXPECT_GE(seen.framesAtExit, 6u) << "the game did not go on after the script";
        }
    }
}

}  // namespace

namespace {

// Sets an environment variable (null: unsets it) for the test's scope.
class EnvSetting {
public:
    EnvSetting(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvSetting() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(WindowedRun, WithoutADisplayTheRunSaysSoInOneLine) {
    TempDir assets, save;
    writeFixtureAssets(assets.path());
    // Nothing names a display. (A display named but absent, where SDL falls
    // back on its offscreen driver, is not tried here: SDL's probing of the
    // X11 and Wayland libraries leaves allocations the leak checker reports.)
    {
        EnvSetting driver("SDL_VIDEODRIVER", nullptr), x("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr);
        Observed seen;
        eng::LaunchOptions options;
        options.program = {"demo", "Demo", "demo", "./rundemo"};
        options.assetsDir = assets.path();
        options.saveDir = save.path();
        eng::Application app(options, fixtureFactory(&seen));
        testing::internal::CaptureStderr();
        EXPECT_EQ(app.run(), eng::Application::kExitFailure);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(app.failure().find("no display"), std::string::npos) << app.failure();
        EXPECT_NE(app.failure().find("xvfb-run ./rundemo"), std::string::npos) << "the game's own launcher is named";
        EXPECT_NE(app.failure().find("--headless"), std::string::npos);
        EXPECT_NE(err.find("demo: " + app.failure() + "\n"), std::string::npos) << err;
        EXPECT_FALSE(seen.built);
    }
}

}  // namespace
