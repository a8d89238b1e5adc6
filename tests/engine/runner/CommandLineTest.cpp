// The program's command line: good lines give the options asked for (and
// the defaults for the rest), bad ones a usage error that names the fault.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "runner/CommandLine.h"

using eng::CommandLine;
using eng::LaunchOptions;

namespace {

// Cuts at whitespace and knows no quotes, so an empty argument or one with a space inside cannot
// be written this way. Tests that need those pass the list itself.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// The game the runner is told about.
eng::ProgramIdentity demo() { return {"demo", "Demo window", "demosaves", "./rundemo"}; }

// xdgDataHome is left unset, so the save directory in these tests comes from home.
CommandLine::Defaults defaults() {
    CommandLine::Defaults d;
    d.program = demo();
    d.assetsDir = "/opt/belq/assets";
    d.home = "/home/lan";
    return d;
}

TEST(CommandLine, NoArgumentsGiveTheDefaults) {
    auto r = CommandLine::parse(std::vector<std::string>{}, defaults());
    ASSERT_EQ(r.action, CommandLine::Action::Run);
    const LaunchOptions& o = r.options;
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 480);
    EXPECT_EQ(o.saveDir, "/home/lan/.local/share/demosaves/");
    EXPECT_EQ(o.program.windowTitle, "Demo window") << "the game's identity rides along to the runner";
    EXPECT_EQ(o.assetsDir, "/opt/belq/assets");
    // These three are optional values: not given is distinct from 0, which is a valid seed, time
    // and offset.
    EXPECT_FALSE(o.seed || o.epoch || o.tzOffsetSeconds);
    EXPECT_EQ(o.caFile, "");
    EXPECT_EQ(o.script, LaunchOptions::Script::None);
}

// An absolute XDG directory wins, then home with .local/share added, and with neither the answer
// is empty. The result ends in exactly one slash whether or not the input had one.
TEST(CommandLine, SaveDirectoryDefaultFollowsTheEnvironment) {
    struct Case {
        std::optional<std::string> xdg, home;
        std::string expected;
    };
    const Case cases[] = {
        {"/data/xdg", "/home/lan", "/data/xdg/demosaves/"},
        {"/data/xdg/", "/home/lan", "/data/xdg/demosaves/"},
        {"", "/home/lan", "/home/lan/.local/share/demosaves/"},          // empty counts as unset
        {"relative/dir", "/home/lan/", "/home/lan/.local/share/demosaves/"},  // so does a relative one
        {std::nullopt, "/root", "/root/.local/share/demosaves/"},
        {std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        CommandLine::Defaults d;
        d.program = demo();
        d.xdgDataHome = c.xdg;
        d.home = c.home;
        EXPECT_EQ(CommandLine::defaultSaveDir(d), c.expected) << c.xdg.value_or("(unset)");
    }
}

TEST(CommandLine, GoodLinesSetWhatTheyName) {
    auto parse = [](const std::vector<std::string>& args) {
        auto r = CommandLine::parse(args, defaults());
        // EXPECT and not ASSERT, because this lambda returns a value and a failed ASSERT can only
        // return void.
        EXPECT_EQ(r.action, CommandLine::Action::Run) << r.error;
        return r.options;
    };

    // The seed is the largest that fits in 32 bits; one more is among the bad lines below. The
    // save directory is given without its closing slash and must come back with one.
    auto o = parse(split("--headless --size 1600x960 --save-dir /tmp/s --assets /a --seed 4294967295 "
                         "--time 1767225600 --tz 25200 --ca /etc/ca.pem --gateway https://127.0.0.1:8443/pay --script run.txt"));
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.width, 1600);
    EXPECT_EQ(o.height, 960);
    EXPECT_EQ(o.saveDir, "/tmp/s/");
    EXPECT_EQ(o.assetsDir, "/a");
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.epoch, 1767225600);
    EXPECT_EQ(o.tzOffsetSeconds, 25200);
    EXPECT_EQ(o.caFile, "/etc/ca.pem");
    EXPECT_EQ(o.gatewayUrl, "https://127.0.0.1:8443/pay");
    EXPECT_EQ(o.script, LaunchOptions::Script::File);
    EXPECT_EQ(o.scriptValue, "run.txt");

    // The script holds spaces, so the arguments are listed one by one. A capital X is accepted in
    // a size, and 1 is a good side where 0 is refused.
    o = parse({"--script-inline", "tap 400 240; shot out.png; quit", "--seed", "0", "--size", "1X1"});
    EXPECT_EQ(o.script, LaunchOptions::Script::Inline);
    EXPECT_EQ(o.scriptValue, "tap 400 240; shot out.png; quit");
    EXPECT_EQ(o.seed, 0u);
    EXPECT_EQ(o.width, 1);
    EXPECT_EQ(o.height, 1);

    struct Zone {
        const char* text;
        int seconds;
    };
    // +07:00 is 7 × 3600 = 25200. The sign covers the minutes too, so -05:30 is -(18000 + 1800) =
    // -19800. Eighteen hours either way, 64800 s, is still accepted.
    for (Zone z : {Zone{"+07:00", 25200}, Zone{"-05:30", -19800}, Zone{"-3600", -3600}, Zone{"0", 0},
                   Zone{"+18:00", 64800}, Zone{"-64800", -64800}}) {
        EXPECT_EQ(parse({"--tz", z.text}).tzOffsetSeconds, z.seconds) << z.text;
    }
    // A value may begin with a single dash. In the bad lines, --save-dir followed by --headless
    // counts as having no value.
    EXPECT_EQ(parse({"--time", "-86400"}).epoch, -86400);
}

TEST(CommandLine, HelpStopsTheParse) {
    // Arguments are taken from left to right and --help ends the reading, so --bogus is never
    // reached. The other way round, the error comes first.
    EXPECT_EQ(CommandLine::parse(split("--headless --help --bogus"), defaults()).action, CommandLine::Action::Help);
    EXPECT_EQ(CommandLine::parse(split("--bogus --help"), defaults()).action, CommandLine::Action::UsageError);
}

TEST(CommandLine, BadLinesAreUsageErrorsNamingTheFault) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    // mentions is a piece of the message, not the whole of it. Several values sit just over an
    // edge: seed 4294967296 is one past 32 bits, offset 64801 one second past eighteen hours, and
    // +07:60 has one minute too many. Others, such as 12abc and 800x480x2, start well and must be
    // refused for what follows.
    const Case cases[] = {
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"-h"}, "unknown option '-h'"},
        {{"--size=800x480"}, "unknown option"},
        {{"run.txt"}, "unexpected argument 'run.txt'"},
        {{"--size"}, "--size needs a value"},
        {{"--save-dir", "--headless"}, "--save-dir needs a value"},
        {{"--size", "800"}, "--size: '800'"},
        {{"--size", "800x"}, "--size"},
        {{"--size", "0x480"}, "--size"},
        {{"--size", "-800x480"}, "--size"},
        {{"--size", "800x480x2"}, "--size"},
        {{"--size", "800 x480"}, "--size"},
        {{"--size", "16385x480"}, "--size"},
        {{"--seed", "abc"}, "--seed: 'abc'"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "4294967296"}, "--seed"},
        {{"--seed", "12abc"}, "--seed"},
        {{"--seed", ""}, "--seed"},
        {{"--time", "soon"}, "--time: 'soon'"},
        {{"--time", "1.5"}, "--time"},
        {{"--time", "99999999999999999999"}, "--time"},
        {{"--tz", "UTC"}, "--tz: 'UTC'"},
        {{"--tz", "07:00"}, "--tz"},
        {{"--tz", "+7:00"}, "--tz"},
        {{"--tz", "+07:60"}, "--tz"},
        {{"--tz", "+19:00"}, "--tz"},
        {{"--tz", "64801"}, "--tz"},
        {{"--ca", ""}, "--ca needs a non-empty value"},
        {{"--gateway", "http://127.0.0.1/pay"}, "--gateway: 'http://127.0.0.1/pay' is not an https:// address"},
        {{"--gateway", ""}, "--gateway needs a non-empty value"},
        {{"--script", "a.txt", "--script-inline", "quit"}, "cannot be used together"},
        {{"--script-inline", "quit", "--script", "a.txt"}, "cannot be used together"},
        {{"--script-inline"}, "--script-inline needs a value"},
    };
    for (const Case& c : cases) {
        std::string line;
        // Brackets round each argument make an empty one or a stray space visible in the failure
        // text.
        for (const auto& a : c.args) line += "[" + a + "] ";
        auto r = CommandLine::parse(c.args, defaults());
        EXPECT_EQ(r.action, CommandLine::Action::UsageError) << line;
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << line << " gave: " << r.error;
    }
}

TEST(CommandLine, UsageNamesEveryOptionAndScriptCommand) {
    const std::string text = CommandLine::usage(demo());
    // rfind with position 0 can match only at the very start, so this checks how the text begins.
    EXPECT_EQ(text.rfind("usage: demo [--headless]", 0), 0u) << text;
    EXPECT_NE(text.find("$XDG_DATA_HOME/demosaves/"), std::string::npos);
    // These are plain substring searches, so they require each piece to appear somewhere but say
    // nothing of order or layout.
    for (const char* word : {"--headless", "--size WxH", "--save-dir DIR", "--assets DIR", "--seed N", "--time EPOCH",
                             "--tz OFFSET", "+HH:MM", "--ca FILE", "--gateway URL", "--script FILE", "--script-inline", "--help",
                             "wait S", "frames N", "tap X Y", "tapnode PATH", "drag X1 Y1 X2 Y2 S", "key back",
                             "type PATH TEXT", "shot FILE.png", "background", "foreground", "quit"}) {
        EXPECT_NE(text.find(word), std::string::npos) << word;
    }
    EXPECT_EQ(text.back(), '\n');
}

TEST(CommandLine, ArgvFormSkipsTheProgramName) {
    // The count of 4 includes the program's name, which must not be taken for a stray argument.
    // The array has no closing null pointer, so the parser has to go by the count.
    const char* argv[] = {"demo", "--headless", "--size", "640x360"};
    auto r = CommandLine::parse(4, argv, defaults());
    ASSERT_EQ(r.action, CommandLine::Action::Run) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.width, 640);
}

}  // namespace
