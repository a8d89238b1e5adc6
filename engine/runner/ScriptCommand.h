#pragma once
// One command of a run script, as ScriptParser reads it: what to do, its
// arguments, and where it stood in the script (the line and the text as
// written) so a command that cannot be carried out can be reported by line.
// Plain data, owned by the parsed list.

#include <string>

#include "base/Geometry.h"

namespace eng {

enum class ScriptOp { Wait, Frames, Tap, TapNode, Drag, Key, Type, Shot, Background, Foreground, Quit };

struct ScriptCommand {
    // The longest wait or drag a script may ask for: one day of game time.
    static constexpr double kMaxSeconds = 86400;
    // The most frames one command may run: a day's worth at 60 per second.
    static constexpr int kMaxFrames = 86400 * 60;
    // How far outside the design space a point may lie.
    static constexpr double kMaxCoordinate = 100000;

    ScriptOp op = ScriptOp::Quit;
    // The 1-based line the command is on.
    int line = 0;
    // The command as written, without surrounding blanks.
    std::string source;
    // wait: the seconds to let pass; drag: the drag's duration.
    double seconds = 0;
    // frames: how many frames to run.
    int frames = 0;
    // tap: the point; drag: where it starts (design coordinates).
    Vec2 at;
    // drag: where it ends.
    Vec2 to;
    // tapnode, type: the node path; shot: the PNG file; key: the key ("back").
    std::string path;
    // type: the text, byte for byte.
    std::string text;
};

// The command's word as it is written in a script ("tapnode").
const char* scriptOpName(ScriptOp op);

}  // namespace eng
