#pragma once
// Carries out a parsed run script on a headless harness, as fast as the
// machine allows: waits and frames run 1/60 s frames on the virtual clock
// (a wait ends with a partial frame), taps and drags are design points
// scaled to the window, tapnode taps the node at a tag path and fails when
// the front-most receiver there would not take it, type focuses the edit
// box at a tag path and types the text into it, shots are drawn by the
// software renderer into a PNG, background and foreground run the app's
// hooks, quit ends the run. Durations, frame counts and points are bounded
// (ScriptCommand's limits). The first command that cannot be carried out
// stops the run with a message naming its line. A frame hook, when set, is
// called before every frame the script runs (the window's runner pumps its
// events and paces the frames there); when it answers false the run ends
// as if by quit.
//
// Made by the headless runner (or a test) for one run; it borrows the
// harness and the texture store, which must outlive it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runner/ScriptCommand.h"

namespace eng {

class Harness;
class Screenshot;
class TextureStore;

class ScriptRunner {
public:
    // How a run (or one command) went.
    struct Outcome {
        bool ok = true;
        // Whether a quit command ended the run.
        bool quit = false;
        // The failed command's line (0 when ok).
        int line = 0;
        // "line N: 'command': reason" when not ok.
        std::string message;
    };

    // A runner driving the harness and drawing shots with the store's pictures.
    ScriptRunner(Harness& harness, TextureStore& textures);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // What runs before each frame; false ends the run.
    using FrameHook = std::function<bool()>;

    // Sets the frame hook (none: frames run back to back).
    void setFrameHook(FrameHook hook) { hook_ = std::move(hook); }
    // Runs the commands in order until quit, the end, or the first failure.
    Outcome run(const std::vector<ScriptCommand>& commands);
    // Carries out one command.
    Outcome runOne(const ScriptCommand& command);

    // The frames a drag over the seconds is split into (one per 1/60 s, at least one).
    static int dragSteps(double seconds);

private:
    // Why the command's numbers lie outside the script bounds, or empty.
    static std::string outOfBounds(const ScriptCommand& command);
    Outcome fail(const ScriptCommand& command, const std::string& reason) const;
    bool shoot(const std::string& path, std::string* reason);
    // One frame of dt after the hook; false when the hook ended the run.
    bool frame(double dt);
    // Frames of 1/60 s covering the time, plus a last partial one.
    bool advance(double seconds);
    bool drag(Vec2 from, Vec2 to, double seconds);

    Harness& harness_;
    TextureStore& textures_;
    std::unique_ptr<Screenshot> shot_;
    FrameHook hook_;
};

}  // namespace eng
