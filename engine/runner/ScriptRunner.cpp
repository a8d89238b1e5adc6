/*
 * Plays commands on the harness one by one: runOne checks the bounds, then carries out the op.
 * Waits, frame counts and drags pass their time through frame, which asks the hook first. A false
 * from the hook travels back through advance and drag to runOne, which reports it as a quit with
 * ok still true; failures are built by fail and carry the line.
 */
#include "runner/ScriptRunner.h"

#include <cmath>

#include "backend/Screenshot.h"
#include "backend/TextureStore.h"
#include "base/Log.h"
#include "harness/Harness.h"
#include "runner/RenderListAdapter.h"

namespace eng {

ScriptRunner::ScriptRunner(Harness& harness, TextureStore& textures) : harness_(harness), textures_(textures) {}

ScriptRunner::~ScriptRunner() = default;

int ScriptRunner::dragSteps(double seconds) {
    // Written as a negation so that NaN also gives one step.
    if (!(seconds > 0)) return 1;
    // The small subtraction keeps rounding noise from adding a frame: at 1/60 s, 0.5 s gives 30
    // steps even if the quotient lands just above 30, while 0.51 s (30.6) gives 31.
    double frames = std::ceil(seconds / Director::kFrameInterval - 1e-6);
    if (frames < 1) return 1;
    // Scripts come from outside: a huge duration is clamped, not looped on for ever.
    if (frames > 1e6) return 1000000;
    return static_cast<int>(frames);
}

std::string ScriptRunner::outOfBounds(const ScriptCommand& c) {
    using C = ScriptCommand;
    // This test and the range tests below negate the allowed range, so NaN counts as out of
    // bounds.
    auto far = [](Vec2 p) { return !(std::fabs(p.x) <= C::kMaxCoordinate && std::fabs(p.y) <= C::kMaxCoordinate); };
    const bool timed = c.op == ScriptOp::Wait || c.op == ScriptOp::Drag;
    if (timed && !(c.seconds >= 0 && c.seconds <= C::kMaxSeconds))
        return "the duration must lie between 0 and " + std::to_string(static_cast<long>(C::kMaxSeconds)) + " seconds";
    if (c.op == ScriptOp::Frames && !(c.frames >= 0 && c.frames <= C::kMaxFrames))
        return "the frame count must lie between 0 and " + std::to_string(C::kMaxFrames);
    if ((c.op == ScriptOp::Tap || c.op == ScriptOp::Drag) && (far(c.at) || (c.op == ScriptOp::Drag && far(c.to))))
        return "the point lies too far outside the screen";
    return std::string();
}

ScriptRunner::Outcome ScriptRunner::fail(const ScriptCommand& command, const std::string& reason) const {
    Outcome o;
    o.ok = false;
    o.line = command.line;
    o.message = "line " + std::to_string(command.line) + ": '" + command.source + "': " + reason;
    return o;
}

// The reason is written only when false is returned.
bool ScriptRunner::shoot(const std::string& path, std::string* reason) {
    Size size = harness_.director().windowSize();
    // Made at the first shot with the window size of that moment, then reused for later shots.
    if (!shot_) {
        shot_ = std::make_unique<Screenshot>(textures_, static_cast<int>(size.width), static_cast<int>(size.height));
    }
    if (!shot_->valid()) {
        *reason = "the software renderer could not be made";
        return false;
    }
    shot_->render(RenderListAdapter::convert(harness_.director().buildDrawList()));
    if (!shot_->savePng(path)) {
        *reason = "cannot save the screenshot to '" + path + "'";
        return false;
    }
    return true;
}

bool ScriptRunner::frame(double dt) {
    // The hook comes first, so when it answers false the harness does not run this frame.
    if (hook_ && !hook_()) return false;
    harness_.frame(dt);
    return true;
}

bool ScriptRunner::advance(double seconds) {
    const double step = Director::kFrameInterval;
    // The tolerance counts a time just short of a whole number of frames as whole. For 0.04 s the
    // quotient is 2.4: two full frames run and about 0.0067 s is left.
    long whole = static_cast<long>(std::floor(seconds / step + 1e-9));
    for (long i = 0; i < whole; ++i)
        if (!frame(step)) return false;
    double rest = seconds - whole * step;
    // The rest can also be slightly negative because of the tolerance above; then no partial frame
    // runs. A time of 0 runs no frame at all.
    if (rest > 1e-9) return frame(rest);
    return true;
}

bool ScriptRunner::drag(Vec2 from, Vec2 to, double seconds) {
    int steps = dragSteps(seconds);
    harness_.down(0, harness_.toWindow(from));
    for (int i = 1; i <= steps; ++i) {
        // Dividing the time by the steps keeps the full duration even when dragSteps clamps; each
        // step then spans several frames. With 0 seconds there is one step and no frame between
        // down and up. If the run ends here, the cancel goes to the point of step i - 1, the last
        // one sent.
        if (!advance(seconds / steps)) {
            // Let go of the finger even when the run ends mid-drag.
            harness_.cancel(0, harness_.toWindow(from + (to - from) * (float(i - 1) / steps)));
            return false;
        }
        harness_.move(0, harness_.toWindow(from + (to - from) * (static_cast<float>(i) / steps)));
    }
    harness_.up(0, harness_.toWindow(to));
    return true;
}

ScriptRunner::Outcome ScriptRunner::runOne(const ScriptCommand& c) {
    Outcome ok;
    Outcome ended;
    ended.quit = true;
    // Commands may be built without the parser: the same bounds hold here,
    // so no duration or point can overflow a conversion further on.
    const std::string bound = outOfBounds(c);
    if (!bound.empty()) return fail(c, bound);
    switch (c.op) {
        case ScriptOp::Wait:
            if (!advance(c.seconds)) return ended;
            break;
        case ScriptOp::Frames:
            for (int i = 0; i < c.frames; ++i)
                if (!frame(Director::kFrameInterval)) return ended;
            break;
        case ScriptOp::Tap:
            // Unlike tapnode, a tap on a point has no failure outcome.
            harness_.tapAt(c.at);
            break;
        case ScriptOp::TapNode:
            if (!harness_.tap(c.path)) return fail(c, harness_.lastError());
            break;
        case ScriptOp::Drag:
            if (!drag(c.at, c.to, c.seconds)) return ended;
            break;
        case ScriptOp::Key:
            // outOfBounds looks only at numbers, so a command built by hand could still name
            // another key.
            if (c.path != "back") return fail(c, "only the back key can be pressed");
            harness_.back();
            break;
        case ScriptOp::Type: {
            // The order matters: the box must be found before it can take the focus, and focused
            // before text is typed.
            Node* box = harness_.find(c.path);
            if (!box) return fail(c, "no node at " + c.path);
            if (!harness_.focus(box)) return fail(c, harness_.lastError());
            if (!harness_.type(c.text)) return fail(c, "the edit box did not keep the focus");
            break;
        }
        case ScriptOp::Shot: {
            std::string reason;
            if (!shoot(c.path, &reason)) return fail(c, reason);
            break;
        }
        case ScriptOp::Background:
            harness_.background();
            break;
        case ScriptOp::Foreground:
            harness_.foreground();
            break;
        case ScriptOp::Quit:
            ok.quit = true;
            break;
    }
    return ok;
}

ScriptRunner::Outcome ScriptRunner::run(const std::vector<ScriptCommand>& commands) {
    for (const ScriptCommand& c : commands) {
        Outcome o = runOne(c);
        if (!o.ok || o.quit) return o;
    }
    // Reached when the list is empty or every command succeeded without quitting: ok is true and
    // quit false.
    return Outcome();
}

}  // namespace eng
