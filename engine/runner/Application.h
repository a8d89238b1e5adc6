#pragma once
// Runs the program as its command line asks, game-agnostic: it checks the
// asset root and the save directory, reads and parses the script, builds
// the engine's services, has the game factory build the game into the
// running scene, and then either
//  - opens the game's window and runs the real-time loop: SDL events
//    through the input translation into the director's queues, frames paced
//    to 60 per second with a measured and clamped dt, minimise and restore
//    as background (loop stopped, music paused) and foreground (loop
//    started, music resumed), each frame's draw list presented; or
//  - headless, with no window or video, a virtual clock at --time (or now)
//    in --tz, the random stream seeded by --seed, silent audio, runs the
//    script as fast as it can; or
//  - with a script but a window, runs the script in that same virtual
//    world shown at 60 frames a second, and leaves the game to the player
//    when the script ends without quit.
// Either way it ends in order: the remaining tasks run, the running scene
// is released, the frame cache cleared, audio shut down, HTTP stopped.
//
// main() makes one for the run; tests make their own with a fixture game.

#include <functional>
#include <string>
#include <vector>

#include "harness/Harness.h"
#include "runner/GameContext.h"
#include "runner/LaunchOptions.h"
#include "runner/ScriptCommand.h"

namespace eng {

class GameThreadPoster;
class InputTranslator;
class ManualClock;
class Window;

class Application {
public:
    // The exit statuses: fine, a failure at start-up or in the script.
    static constexpr int kExitOk = 0;
    static constexpr int kExitFailure = 1;

    // An application for the options, building its game with the factory.
    Application(LaunchOptions options, GameFactory factory);

    // Runs to the end and returns the process's exit status; a failure is
    // also printed on stderr as one line. Runs once: the game's factory
    // (and whatever it keeps) is let go when the run ends.
    int run();
    // The one-line reason the run failed (empty when it did not).
    const std::string& failure() const { return failure_; }

    // Checks the asset root and makes the save directory when missing;
    // false with a one-line reason when either is unusable.
    static bool checkDirectories(const LaunchOptions& options, std::string* reason);
    // Reads and parses the options' script (none: an empty list); false
    // with a one-line reason naming the line of a malformed command.
    static bool loadScript(const LaunchOptions& options, std::vector<ScriptCommand>* commands, std::string* reason);

private:
    HarnessOptions scriptedWorld() const;
    // Builds the game on the run's services (task poster, HTTP client, music
    // hooks) and runs `body`; the run ends in order either way. The exit
    // status: the body's failure ("" when none) or the game's refusal.
    int play(Director& director, Scene& scene, FileSystem& files, Random& random, Clock& clock, AudioEngine& audio,
             const std::function<std::string()>& body);
    int runHeadless(const std::vector<ScriptCommand>& script);
    int runWindowed();
    int runWindowedScript(const std::vector<ScriptCommand>& script);
    static void realtimeLoop(Director& director, InputTranslator& input, ManualClock* wallClock,
                             bool directorMovesClock);
    bool openWindow(Window& window, std::string* reason) const;
    int failNoWindow(const std::string& reason);
    void finish(Director& director, AudioEngine& audio, HttpClient& http, GameThreadPoster& poster);
    int failWith(std::string reason);

    LaunchOptions options_;
    GameFactory factory_;
    std::string failure_;
};

}  // namespace eng
