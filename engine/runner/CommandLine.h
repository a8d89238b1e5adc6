#pragma once
// The program's command line: turns the arguments into LaunchOptions, or
// into a request for the usage text, or into a usage error naming the bad
// argument (the caller prints the usage and exits with status 2). Pure
// parsing: it reads no file and no environment itself; the defaults come in
// from the caller. Stateless; used once at start-up.

#include <optional>
#include <string>
#include <vector>

#include "runner/LaunchOptions.h"
#include "runner/ProgramIdentity.h"

namespace eng {

class CommandLine {
public:
    // The values that stand when an option is not given.
    struct Defaults {
        // The game's name, window title and save folder (passed on in the options).
        ProgramIdentity program;
        // The asset tree used without --assets.
        std::string assetsDir;
        // $XDG_DATA_HOME and $HOME as they were at start-up (absent: unset).
        std::optional<std::string> xdgDataHome;
        std::optional<std::string> home;

        // Defaults for the game, with the given asset tree and the process's environment.
        static Defaults fromEnvironment(ProgramIdentity program, std::string assetsDir);
    };

    enum class Action { Run, Help, UsageError };

    struct Result {
        Action action = Action::Run;
        // The options to run with (complete when action is Run).
        LaunchOptions options;
        // What was wrong, for a usage error.
        std::string error;
    };

    // Parses the arguments that follow the program's name.
    static Result parse(const std::vector<std::string>& args, const Defaults& defaults);
    // Parses main's argc/argv (argv[0] is skipped).
    static Result parse(int argc, const char* const* argv, const Defaults& defaults);
    // The usage text of the program, several lines ending with a newline.
    static std::string usage(const ProgramIdentity& program);
    // The save directory used when --save-dir is not given ("" when none).
    static std::string defaultSaveDir(const Defaults& defaults);

    // Strict number readers, also used by the script parser: the whole text
    // must be the number.
    static std::optional<int64_t> parseInteger(const std::string& text);
    // "WxH" with both sides 1 to kMaxSide.
    static bool parseSize(const std::string& text, int* width, int* height);
    // Seconds east of UTC, or +HH:MM / -HH:MM, within 18 hours either way.
    static std::optional<int> parseTimeZone(const std::string& text);

    static constexpr int kMaxSide = 16384;
    static constexpr int kMaxZoneOffset = 18 * 3600;
};

}  // namespace eng
