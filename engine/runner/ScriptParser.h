#pragma once
// Reads a run script into a list of ScriptCommand. Commands stand one per
// line or several on a line separated by ';'; '#' starts a comment that runs
// to the line's end; blank lines and empty commands are skipped. The first
// malformed command stops the parse with an error naming its line and text.
// Stateless; the scripted runner calls it once on the script's text.

#include <string>
#include <string_view>
#include <vector>

#include "runner/ScriptCommand.h"

namespace eng {

class ScriptParser {
public:
    struct Error {
        int line = 0;
        // The command as written.
        std::string command;
        // What is wrong with it.
        std::string reason;
        // "line N: 'command': reason".
        std::string describe() const;
    };

    struct Result {
        bool ok = true;
        std::vector<ScriptCommand> commands;
        // Set when ok is false.
        Error error;
    };

    // Parses a whole script.
    static Result parse(std::string_view script);
};

}  // namespace eng
