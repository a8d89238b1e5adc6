#pragma once
// What the game tells the runner about itself: the program's name (in the
// usage text and in the one-line failure report), the window's title, the
// folder its saves go to when --save-dir is not given, and the command
// that runs it, named when there is no display. Plain data, filled by the
// game's main and read by the command line and the application runner.

#include <string>

namespace eng {

struct ProgramIdentity {
    // The program's name, "usage: <name> ..." and "<name>: <failure>".
    std::string name = "program";
    // The window's title.
    std::string windowTitle = "program";
    // The folder under $XDG_DATA_HOME (or ~/.local/share) that holds the saves.
    std::string saveFolder = "program";
    // How a player starts it, for the no-display hint ("xvfb-run <launcher>").
    std::string launcher = "the program";
};

}  // namespace eng
