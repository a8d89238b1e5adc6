/*
 * Walks the arguments once from left to right over options that start out as the defaults, each
 * accepted option overwriting its field. The first bad argument ends the walk with a usage error
 * and --help ends it with the help action, so whatever follows either is not looked at. Numbers,
 * sizes and zones go through strict readers that refuse a text unless all of it fits. The
 * environment is read in one place, when the defaults are made, so parsing itself depends on its
 * inputs alone. An option's word stands in the table of valued options, in the parse loop and in
 * the usage text, and these have to agree.
 */
#include "runner/CommandLine.h"

#include <charconv>
#include <cstdlib>
#include <limits>

namespace eng {
namespace {

// An empty directory stays empty, since adding the slash would turn "no directory" into the root
// "/".
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// Starts from a fresh result, so the options read before the bad argument are dropped.
CommandLine::Result usageError(std::string message) {
    CommandLine::Result r;
    r.action = CommandLine::Action::UsageError;
    r.error = std::move(message);
    return r;
}

// Decides whether the parse loop consumes the next argument. A word with a branch in the loop but
// missing here is refused as unknown; one listed here without a branch has its value swallowed
// silently.
bool takesValue(const std::string& option) {
    static const char* const kValued[] = {"--size", "--save-dir", "--assets", "--seed", "--time",
                                          "--tz",   "--ca",       "--gateway", "--script", "--script-inline"};
    for (const char* v : kValued) {
        if (option == v) return true;
    }
    return false;
}

}  // namespace

CommandLine::Defaults CommandLine::Defaults::fromEnvironment(ProgramIdentity program, std::string assetsDir) {
    Defaults d;
    d.program = std::move(program);
    d.assetsDir = std::move(assetsDir);
    // getenv returns null for an unset variable, which must not reach a std::string. A variable
    // set to nothing is kept as an empty string, and defaultSaveDir passes over it.
    if (const char* xdg = std::getenv("XDG_DATA_HOME")) d.xdgDataHome = xdg;
    if (const char* home = std::getenv("HOME")) d.home = home;
    return d;
}

// With the save folder "game", an $XDG_DATA_HOME of /data gives /data/game/; without it, a $HOME
// of /home/u gives /home/u/.local/share/game/.
std::string CommandLine::defaultSaveDir(const Defaults& defaults) {
    // An empty or relative $XDG_DATA_HOME does not count, as the XDG rules say.
    if (defaults.xdgDataHome && !defaults.xdgDataHome->empty() && defaults.xdgDataHome->front() == '/') {
        return withSlash(*defaults.xdgDataHome) + defaults.program.saveFolder + "/";
    }
    if (defaults.home && !defaults.home->empty())
        return withSlash(*defaults.home) + ".local/share/" + defaults.program.saveFolder + "/";
    return "";
}

// from_chars skips no blanks and takes a leading minus but no plus, so "-5" is read and "+5" or "
// 5" is not. An overflow shows in ec, and trailing characters as in "12x" leave ptr short of the
// end.
std::optional<int64_t> CommandLine::parseInteger(const std::string& text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Cuts at the first x, so "800x480x2" leaves "480x2" as the height and fails the digit test. The
// outputs are written only after both sides pass; a refused size leaves them untouched.
bool CommandLine::parseSize(const std::string& text, int* width, int* height) {
    auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    std::string w = text.substr(0, x), h = text.substr(x + 1);
    // Digits only: no sign, no blank.
    for (const std::string* part : {&w, &h}) {
        if (part->empty() || part->find_first_not_of("0123456789") != std::string::npos) return false;
    }
    auto wv = parseInteger(w), hv = parseInteger(h);
    // The range is tested on the 64-bit values, before the casts to int could cut anything off.
    if (!wv || !hv || *wv < 1 || *hv < 1 || *wv > kMaxSide || *hv > kMaxSide) return false;
    *width = static_cast<int>(*wv);
    *height = static_cast<int>(*hv);
    return true;
}

// Without a colon the text is plain seconds, such as 25200 or -3600. With one, "+07:00" gives 7 *
// 3600 = 25200, and "-03:30" gives -(10800 + 1800) = -12600, the sign covering the minutes too.
std::optional<int> CommandLine::parseTimeZone(const std::string& text) {
    int64_t seconds = 0;
    auto colon = text.find(':');
    if (colon == std::string::npos) {
        auto v = parseInteger(text);
        if (!v) return std::nullopt;
        seconds = *v;
    } else {
        // [+-]HH:MM, sign required so it cannot be taken for a clock time.
        if (text.size() != 6 || colon != 3 || (text[0] != '+' && text[0] != '-')) return std::nullopt;
        std::string hh = text.substr(1, 2), mm = text.substr(4, 2);
        if (hh.find_first_not_of("0123456789") != std::string::npos ||
            mm.find_first_not_of("0123456789") != std::string::npos) {
            return std::nullopt;
        }
        // Both parts are known to be two digits here, so neither read can come back empty.
        int64_t h = *parseInteger(hh), m = *parseInteger(mm);
        if (m >= 60) return std::nullopt;
        seconds = (h * 3600 + m * 60) * (text[0] == '-' ? -1 : 1);
    }
    // Hours have no limit of their own; this one catches them: "+18:00" is 64800 and passes,
    // "+18:01" is 64860 and does not.
    if (seconds < -kMaxZoneOffset || seconds > kMaxZoneOffset) return std::nullopt;
    return static_cast<int>(seconds);
}

CommandLine::Result CommandLine::parse(int argc, const char* const* argv, const Defaults& defaults) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    return parse(args, defaults);
}

CommandLine::Result CommandLine::parse(const std::vector<std::string>& args, const Defaults& defaults) {
    Result result;
    LaunchOptions& o = result.options;
    o.assetsDir = defaults.assetsDir;
    o.program = defaults.program;
    o.saveDir = defaultSaveDir(defaults);
    bool sawScript = false, sawInline = false;

    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Seen only where an option may stand: in "--seed --help" the missing value is reported
        // instead.
        if (arg == "--help") {
            result.action = Action::Help;
            return result;
        }
        if (arg == "--headless") {
            o.headless = true;
            continue;
        }
        if (!takesValue(arg)) {
            if (arg.rfind("-", 0) == 0) return usageError("unknown option '" + arg + "'");
            return usageError("unexpected argument '" + arg + "'");
        }
        // An option word where the value should be is a forgotten value.
        if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
            return usageError("option " + arg + " needs a value");
        }
        // Moves past the value so that the loop does not take it for an option. The check before
        // it stops only a double dash, so "--tz -3600" keeps its negative value, while a directory
        // whose name starts with "--" has to be written as "./--name".
        const std::string& value = args[++i];

        if (arg == "--size") {
            if (!parseSize(value, &o.width, &o.height)) {
                return usageError("--size: '" + value + "' is not WxH with sides from 1 to " +
                                  std::to_string(kMaxSide) + " (e.g. 800x480)");
            }
        } else if (arg == "--seed") {
            // The digit test turns away the minus sign parseInteger would accept. An empty value
            // slips through it, but parseInteger then refuses that.
            auto v = value.find_first_not_of("0123456789") == std::string::npos ? parseInteger(value) : std::nullopt;
            if (!v || *v > std::numeric_limits<uint32_t>::max()) {
                return usageError("--seed: '" + value + "' is not a number from 0 to 4294967295");
            }
            o.seed = static_cast<uint32_t>(*v);
        } else if (arg == "--time") {
            auto v = parseInteger(value);
            if (!v) return usageError("--time: '" + value + "' is not a whole number of seconds since the epoch");
            o.epoch = *v;
        } else if (arg == "--tz") {
            auto v = parseTimeZone(value);
            if (!v) {
                return usageError("--tz: '" + value + "' is not seconds east of UTC or +HH:MM/-HH:MM (within 18 hours)");
            }
            o.tzOffsetSeconds = *v;
        } else {
            // An empty CA file or gateway stands for "not given" in the options, so accepting one
            // would quietly fall back to the default.
            if (value.empty()) return usageError("option " + arg + " needs a non-empty value");
            if (arg == "--save-dir") {
                o.saveDir = withSlash(value);
            } else if (arg == "--assets") {
                o.assetsDir = value;
            } else if (arg == "--ca") {
                o.caFile = value;
            } else if (arg == "--gateway") {
                // The comparison is case-sensitive: a scheme in capitals is refused.
                if (value.rfind("https://", 0) != 0) return usageError("--gateway: '" + value + "' is not an https:// address");
                o.gatewayUrl = value;
            } else if (arg == "--script") {
                sawScript = true;
                o.script = LaunchOptions::Script::File;
                o.scriptValue = value;
            } else if (arg == "--script-inline") {
                sawInline = true;
                o.script = LaunchOptions::Script::Inline;
                o.scriptValue = value;
            }
            // Both forms share scriptValue, so the second would overwrite the first. Separate
            // flags catch the pair in either order, yet let one form be repeated, the last one
            // winning.
            if (sawScript && sawInline) return usageError("--script and --script-inline cannot be used together");
        }
    }
    return result;
}

std::string CommandLine::usage(const ProgramIdentity& program) {
    const std::string head = "usage: " + program.name + " ";
    // As wide as the first line's head, so the continuation lines align: 12 blanks for a program
    // named "game".
    const std::string pad(head.size(), ' ');
    const std::string folder = program.saveFolder + "/";
    // The limits in this text are typed by hand and must follow kMaxSide, the default size in
    // LaunchOptions, and kMaxSeconds and kMaxFrames in ScriptCommand.
    return head + "[--headless] [--size WxH] [--save-dir DIR] [--assets DIR] [--seed N]\n" + pad +
           "[--time EPOCH] [--tz OFFSET] [--ca FILE] [--gateway URL]\n" + pad +
           "[--script FILE | --script-inline \"...\"]\n" + pad +
           "[--help]\n"
           "\n"
           "  --headless            no window and no video: a virtual clock, silent audio\n"
           "  --size WxH            the game's size in pixels, each side 1 to 16384 (default 800x480)\n"
           "  --save-dir DIR        the writable directory (default $XDG_DATA_HOME/" + folder + ",\n"
           "                        else ~/.local/share/" + folder + ")\n"
           "  --assets DIR          the asset tree (default: the one built with the program)\n"
           "  --seed N              seed of the random stream, 0 to 4294967295\n"
           "  --time EPOCH          start the clock at this many seconds since 1970-01-01 UTC\n"
           "  --tz OFFSET           the time zone: seconds east of UTC (25200) or +HH:MM / -HH:MM\n"
           "  --ca FILE             trust only the certificate authorities in this PEM file\n"
           "  --gateway URL         send card payments to this https:// address for this run\n"
           "                        instead of the configured payment gateway\n"
           "  --script FILE         run the script in FILE\n"
           "  --script-inline TEXT  run the script TEXT\n"
           "  --help                print this text\n"
           "\n"
           "Script commands, one per line or separated by ';'; '#' starts a comment:\n"
           "  wait S                  let S seconds of game time pass (at most 86400)\n"
           "  frames N                run N frames (at most 5184000)\n"
           "  tap X Y                 tap at design coordinates (800x480 space)\n"
           "  tapnode PATH            tap the middle of the node at PATH\n"
           "  drag X1 Y1 X2 Y2 S      drag from one point to another over S seconds (at most 86400)\n"
           "  key back                press the back key\n"
           "  type PATH TEXT          type TEXT into the edit box at PATH; TEXT is every byte\n"
           "                          after the blank that follows PATH, up to ';', '#' or the\n"
           "                          line's end\n"
           "  shot FILE.png           save a screenshot\n"
           "  background, foreground  send the game to the background and back\n"
           "  quit                    end the run\n";
}

}  // namespace eng
