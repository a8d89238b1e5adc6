#include "runner/Application.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <random>

#include "audio/NullAudioEngine.h"
#include "audio/SdlAudioEngine.h"
#include "backend/FramePacer.h"
#include "backend/FrameTimer.h"
#include "backend/InputTranslator.h"
#include "backend/TextureStore.h"
#include "backend/Window.h"
#include "base/Clock.h"
#include "base/FileSystem.h"
#include "base/Log.h"
#include "base/Random.h"
#include "harness/Harness.h"
#include "net/CurlHttpClient.h"
#include "runner/GameThreadPoster.h"
#include "runner/RenderListAdapter.h"
#include "runner/ScriptParser.h"
#include "runner/ScriptRunner.h"
#include "scene/Director.h"
#include "scene/Scene.h"

namespace eng {
namespace {

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

constexpr const char* kProbePrefix = ".belq_write_probe_";

std::string inDirectory(const std::string& dir, const std::string& name) {
    return dir + (dir.empty() || dir.back() == '/' ? "" : "/") + name;
}

// Removes the write probes of earlier runs: a run killed between making its
// probe and removing it leaves one behind. A probe lives only for the two
// calls below, so any found at start is a leftover (one of another run that
// is checking this very moment loses nothing: its own removal just finds
// it gone). Only plain files go; a link is never followed.
void removeStaleProbes(const std::string& dir) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name.rfind(kProbePrefix, 0) != 0) continue;
        const std::string path = inDirectory(dir, name);
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(path.c_str()) == 0)
            ENG_LOGI("removed the write probe %s that an interrupted start left", name.c_str());
    }
    ::closedir(d);
}

// Whether a file can really be made in the directory (permissions alone do
// not tell: a read-only mount, a full disk).
bool canWriteIn(const std::string& dir) {
    std::string probe = inDirectory(dir, std::string(kProbePrefix) + "XXXXXX");
    int fd = ::mkstemp(probe.data());
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

uint32_t seedOf(const LaunchOptions& o) {
    if (o.seed) return *o.seed;
    std::random_device device;
    return device();
}

// The order every run ends in: the remaining tasks, the running scene, the
// frame cache (the director's shutdown), then audio, then HTTP; tasks the
// closed queue refused are let go last, here on the game thread.
void shutDownInOrder(Director& director, AudioEngine& audio, HttpClient& http, GameThreadPoster& poster) {
    director.shutdown();
    audio.shutdown();
    http.shutdown();
    poster.dropRefused();
}

// An edit box taking the focus turns the platform's text input on and
// gives it Escape and Backspace; losing it turns both back.
void switchTextInput(Director& director, Window& window, InputTranslator& input) {
    director.input().setTextInputSwitch([&window, &input](bool on) {
        window.setTextInput(on);
        input.setEditFocused(on);
    });
}

void hookMusic(Director& director, AudioEngine& audio) {
    director.setLifecycleHooks([&audio] { audio.pauseMusic(); }, [&audio] { audio.resumeMusic(); });
}

// Shows every drawn frame of the director in the window.
void presentFrames(Director& director, Window& window, std::vector<RenderCommand>& commands) {
    director.setDrawHandler([&window, &commands](const DrawList& list) {
        RenderListAdapter::refill(list, commands);
        window.present(commands);
    });
}

void deliver(Director& director, const InputEvent& e, bool* quit) {
    switch (e.kind) {
        case InputKind::TouchBegan:
            director.queueTouch(TouchPhase::Began, e.touchId, e.position);
            break;
        case InputKind::TouchMoved:
            director.queueTouch(TouchPhase::Moved, e.touchId, e.position);
            break;
        case InputKind::TouchEnded:
            director.queueTouch(TouchPhase::Ended, e.touchId, e.position);
            break;
        case InputKind::TouchCancelled:
            director.queueTouch(TouchPhase::Cancelled, e.touchId, e.position);
            break;
        case InputKind::BackPressed:
            director.queueKey(Key::Back, true);
            break;
        case InputKind::BackReleased:
            director.queueKey(Key::Back, false);
            break;
        case InputKind::EditKey: {
            Key k = e.key == EditKeyCode::Backspace ? Key::Backspace
                    : e.key == EditKeyCode::Enter   ? Key::Enter
                    : e.key == EditKeyCode::Escape  ? Key::Escape
                                                    : Key::Other;
            director.queueKey(k, true);
            director.queueKey(k, false);
            break;
        }
        case InputKind::TextInput:
            director.queueText(e.text);
            break;
        case InputKind::Background:
            director.enterBackground();
            break;
        case InputKind::Foreground:
            director.enterForeground();
            break;
        case InputKind::Quit:
            *quit = true;
            break;
    }
}

}  // namespace

Application::Application(LaunchOptions options, GameFactory factory)
    : options_(std::move(options)), factory_(std::move(factory)) {}

void Application::finish(Director& director, AudioEngine& audio, HttpClient& http, GameThreadPoster& poster) {
    shutDownInOrder(director, audio, http, poster);
    // The game's wiring goes with its factory, while the director still exists.
    factory_ = nullptr;
}

int Application::failWith(std::string reason) {
    failure_ = std::move(reason);
    std::fprintf(stderr, "%s: %s\n", options_.program.name.c_str(), failure_.c_str());
    return kExitFailure;
}

bool Application::checkDirectories(const LaunchOptions& options, std::string* reason) {
    if (options.assetsDir.empty() || !isDirectory(options.assetsDir)) {
        *reason = "the asset root '" + options.assetsDir + "' is not a directory (give one with --assets DIR)";
        return false;
    }
    if (options.saveDir.empty()) {
        *reason = "no save directory: give one with --save-dir DIR, or set $XDG_DATA_HOME or $HOME";
        return false;
    }
    if (!makeDirectories(options.saveDir) || !isDirectory(options.saveDir)) {
        *reason = "the save directory '" + options.saveDir + "' cannot be created";
        return false;
    }
    removeStaleProbes(options.saveDir);
    if (!canWriteIn(options.saveDir)) {
        *reason = "the save directory '" + options.saveDir + "' is not writable";
        return false;
    }
    return true;
}

bool Application::loadScript(const LaunchOptions& options, std::vector<ScriptCommand>* commands,
                             std::string* reason) {
    commands->clear();
    std::string text;
    switch (options.script) {
        case LaunchOptions::Script::None:
            return true;
        case LaunchOptions::Script::Inline:
            text = options.scriptValue;
            break;
        case LaunchOptions::Script::File: {
            FileSystem plain("", "/");
            auto bytes = plain.readWhole(options.scriptValue);
            if (!bytes) {
                *reason = "cannot read the script '" + options.scriptValue + "'";
                return false;
            }
            text = std::move(*bytes);
            break;
        }
    }
    ScriptParser::Result parsed = ScriptParser::parse(text);
    if (!parsed.ok) {
        *reason = "script " + parsed.error.describe();
        return false;
    }
    *commands = std::move(parsed.commands);
    return true;
}

int Application::run() {
    failure_.clear();
    if (!factory_) return failWith("no game to run");
    std::string reason;
    if (!checkDirectories(options_, &reason)) return failWith(reason);
    std::vector<ScriptCommand> script;
    if (!loadScript(options_, &script, &reason)) return failWith(reason);
    if (options_.headless) return runHeadless(script);
    if (!script.empty()) return runWindowedScript(script);
    return runWindowed();
}

HarnessOptions Application::scriptedWorld() const {
    HarnessOptions ho;
    ho.width = options_.width;
    ho.height = options_.height;
    ho.assetRoot = options_.assetsDir;
    ho.writablePath = options_.saveDir;
    ho.seed = seedOf(options_);
    ho.epoch = options_.epoch ? *options_.epoch : static_cast<int64_t>(std::time(nullptr));
    ho.tzOffsetSeconds = options_.tzOffsetSeconds.value_or(0);
    ho.captureLog = false;
    // A missing picture shows in the shots as in the window.
    ho.missingFrameMarks = true;
    return ho;
}

int Application::play(Director& director, Scene& scene, FileSystem& files, Random& random, Clock& clock,
                      AudioEngine& audio, const std::function<std::string()>& body) {
    GameThreadPoster poster(director.taskQueue());
    CurlHttpClient::Settings settings;
    settings.caFile = options_.caFile;
    CurlHttpClient http(poster.poster(), settings);
    hookMusic(director, audio);

    std::string refusal;
    GameContext context{director, scene, files, random, clock, audio, http, director.windowSize(), options_, &refusal};
    if (!factory_(context)) {
        finish(director, audio, http, poster);
        return failWith(refusal.empty() ? "the game could not be built" : refusal);
    }
    const std::string failure = body();
    finish(director, audio, http, poster);
    return failure.empty() ? kExitOk : failWith(failure);
}

int Application::runHeadless(const std::vector<ScriptCommand>& script) {
    Harness harness(scriptedWorld());
    Director& director = harness.director();
    NullAudioEngine audio;
    return play(director, *harness.scene(), harness.files(), harness.random(), harness.clock(), audio, [&] {
        TextureStore textures(harness.files());
        ScriptRunner runner(harness, textures);
        // The game may end the run itself (the title's exit), as quit does.
        runner.setFrameHook([&director] { return !director.quitRequested(); });
        ScriptRunner::Outcome outcome = runner.run(script);
        return outcome.ok ? std::string() : "script " + outcome.message;
    });
}

void Application::realtimeLoop(Director& director, InputTranslator& input, ManualClock* wallClock,
                                bool directorMovesClock) {
    SystemFrameTimer timer;
    FramePacer pacer(timer, Director::kFrameInterval, Director::kMaxRealtimeDelta);
    std::vector<InputEvent> events;
    bool quit = false;
    bool wasStopped = false;
    double lastWall = timer.now();
    while (!quit) {
        events.clear();
        input.poll(events);
        for (const InputEvent& e : events) deliver(director, e, &quit);
        if (quit || director.quitRequested()) break;
        double wall = timer.now();
        // The wall clock runs on while the loop is stopped.
        if (wallClock && (!directorMovesClock || director.loopStopped())) wallClock->advance(wall - lastWall);
        lastWall = wall;
        if (director.loopStopped()) {
            // Events are still pumped while stopped, at a relaxed pace.
            wasStopped = true;
            timer.sleep(Director::kFrameInterval);
            continue;
        }
        if (wasStopped) {
            pacer.reset();
            wasStopped = false;
        }
        // The director hands out one nominal frame after a restart, even when
        // background and foreground came in the same batch of events.
        director.frame(director.realtimeDelta(pacer.nextFrame()));
    }
}

int Application::runWindowed() {
    const int w = options_.width, h = options_.height;
    FileSystem files(options_.assetsDir, options_.saveDir);
    // A given start time or zone gives a clock that follows real time from
    // there; otherwise the machine's own.
    SystemClock systemClock;
    std::optional<ManualClock> manualClock;
    if (options_.epoch || options_.tzOffsetSeconds) {
        manualClock.emplace(options_.epoch ? *options_.epoch : systemClock.now(),
                            options_.tzOffsetSeconds.value_or(0));
    }
    Clock& clock = manualClock ? static_cast<Clock&>(*manualClock) : static_cast<Clock&>(systemClock);
    Random random(seedOf(options_));

    TextureStore textures(files);
    Window window(textures);
    std::string reason;
    if (!openWindow(window, &reason)) return failNoWindow(reason);
    InputTranslator input(w, h);

    Director director(Size(static_cast<float>(w), static_cast<float>(h)), &files, nullptr);
    director.setMissingFrameMarks(true);
    std::unique_ptr<AudioEngine> audio = SdlAudioEngine::create(files);
    switchTextInput(director, window, input);

    RefPtr<Scene> scene = Scene::create();
    if (!scene || !director.runWithScene(scene)) {
        director.shutdown();
        audio->shutdown();
        return failWith("the running scene could not be made");
    }
    // The director alone holds the running scene, so it goes with the director's shutdown.
    Scene& running = *scene;
    scene.reset();
    std::vector<RenderCommand> commands;
    return play(director, running, files, random, clock, *audio, [&] {
        presentFrames(director, window, commands);
        realtimeLoop(director, input, manualClock ? &*manualClock : nullptr, false);
        director.setDrawHandler({});
        director.input().setTextInputSwitch({});
        return std::string();
    });
}

int Application::runWindowedScript(const std::vector<ScriptCommand>& script) {
    // The script's world is the headless one (virtual clock, seeded stream),
    // shown in the window at 60 frames a second.
    Harness harness(scriptedWorld());
    Director& director = harness.director();
    TextureStore textures(harness.files());
    Window window(textures);
    std::string reason;
    if (!openWindow(window, &reason)) return failNoWindow(reason);
    InputTranslator input(options_.width, options_.height);

    std::unique_ptr<AudioEngine> audio = SdlAudioEngine::create(harness.files());
    switchTextInput(director, window, input);

    std::vector<RenderCommand> commands;
    return play(director, *harness.scene(), harness.files(), harness.random(), harness.clock(), *audio, [&] {
        presentFrames(director, window, commands);
        ScriptRunner::Outcome outcome;
        {
            ScriptRunner runner(harness, textures);
            SystemFrameTimer timer;
            FramePacer pacer(timer, Director::kFrameInterval, Director::kMaxRealtimeDelta);
            std::vector<InputEvent> events;
            // While the script drives, the window only paces the frames and
            // listens for being closed.
            runner.setFrameHook([&] {
                events.clear();
                input.poll(events);
                for (const InputEvent& e : events)
                    if (e.kind == InputKind::Quit) return false;
                if (director.quitRequested()) return false;
                pacer.nextFrame();
                return true;
            });
            outcome = runner.run(script);
        }
        // A script that ends without quit leaves the game to the player.
        if (outcome.ok && !outcome.quit) realtimeLoop(director, input, &harness.clock(), true);
        director.setDrawHandler({});
        director.input().setTextInputSwitch({});
        return outcome.ok ? std::string() : "script " + outcome.message;
    });
}

bool Application::openWindow(Window& window, std::string* reason) const {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    // Nothing names a display: say so before SDL goes looking for one.
    if (!set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        *reason = "no display to open a window on";
        return false;
    }
    if (!window.open(options_.program.windowTitle, options_.width, options_.height)) {
        *reason = "cannot open a window (" + window.lastError() + ")";
        return false;
    }
    // Without a display SDL falls back on a driver that shows nothing; unless
    // that driver was asked for by name, a window nobody sees is no window.
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string name = driver ? driver : "";
    if ((!chosen || !*chosen) && (name == "offscreen" || name == "dummy")) {
        *reason = "no display to open a window on";
        return false;
    }
    return true;
}

int Application::failNoWindow(const std::string& reason) {
    return failWith(reason + "; without a display run 'xvfb-run " + options_.program.launcher + "' or use --headless");
}

}  // namespace eng
