#pragma once
// What the program was asked to do on its command line, as CommandLine
// parses it: window or headless, the game's size, the directories, the
// deterministic seed, clock and zone, the CA file and the script to run.
// Plain data, filled once at start-up and read by the runner.

#include <cstdint>
#include <optional>
#include <string>

#include "runner/ProgramIdentity.h"

namespace eng {

struct LaunchOptions {
    enum class Script { None, File, Inline };

    // The game's name, window title and save folder.
    ProgramIdentity program;
    // No window, no video, a virtual clock and silent audio.
    bool headless = false;
    // The game's size in pixels (window and screenshots alike).
    int width = 800;
    int height = 480;
    // The writable directory, ending with '/'. Empty only when neither
    // --save-dir nor $XDG_DATA_HOME nor $HOME gave one.
    std::string saveDir;
    // The asset tree's root.
    std::string assetsDir;
    // Seed of the random stream, when given.
    std::optional<uint32_t> seed;
    // Start time in seconds since the epoch, when given.
    std::optional<int64_t> epoch;
    // Time zone as seconds east of UTC, when given.
    std::optional<int> tzOffsetSeconds;
    // A PEM file of the only CAs the HTTP client trusts; empty: the system's.
    std::string caFile;
    // The payment gateway's address for this run (https only); empty: the game's setting.
    std::string gatewayUrl;
    // Which script to run, and its path (File) or its text (Inline).
    Script script = Script::None;
    std::string scriptValue;
};

}  // namespace eng
