// The run-script reader: commands by line and by ';', comments and blank
// lines, line numbers kept for every command, typed text byte for byte, and
// malformed commands or numbers beyond the script bounds reported with their
// line and text.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "backend/TextureStore.h"
#include "harness/Harness.h"
#include "runner/ScriptParser.h"
#include "runner/ScriptRunner.h"

using eng::Harness;
using eng::scriptOpName;
using eng::ScriptCommand;
using eng::ScriptOp;
using eng::ScriptParser;
using eng::ScriptRunner;
using eng::TextureStore;
using eng::Vec2;

namespace {

// Feeds script strings to ScriptParser::parse and checks its result: an ok flag, the commands in
// script order, or an error carrying line, command text and reason. Most parser tests walk a table
// of cases and assert ok before they index the commands. The runner test skips the parser and
// hands ScriptCommand values straight to ScriptRunner::runOne, since the bounds must hold on that
// path too. The bounds tests belong together: one table has values just past the limits, another
// test has the limits themselves.
TEST(ScriptParser, ReadsEveryCommandWithItsArgumentsAndLine) {
    const std::string script =
        "# a whole run\n"
        "wait 1.5\n"
        "frames 3; tap 400 240 ;tapnode city/menu/shop\n"
        "\n"
        "   drag 10 20 -30.5 40 0.25   # swipe left\n"
        "key back\r\n"
        "shot out/city.png;background;foreground\n"
        "quit";
    auto r = ScriptParser::parse(script);
    ASSERT_TRUE(r.ok) << r.error.describe();
    // Must be an assert: the loop below indexes want by the number of parsed commands, so an
    // eleventh command would read past the table.
    ASSERT_EQ(r.commands.size(), 10u);
    struct Want {
        ScriptOp op;
        int line;
        const char* source;
    };
    const Want want[] = {
        {ScriptOp::Wait, 2, "wait 1.5"},
        {ScriptOp::Frames, 3, "frames 3"},
        {ScriptOp::Tap, 3, "tap 400 240"},
        {ScriptOp::TapNode, 3, "tapnode city/menu/shop"},
        {ScriptOp::Drag, 5, "drag 10 20 -30.5 40 0.25"},
        {ScriptOp::Key, 6, "key back"},
        {ScriptOp::Shot, 7, "shot out/city.png"},
        {ScriptOp::Background, 7, "background"},
        {ScriptOp::Foreground, 7, "foreground"},
        {ScriptOp::Quit, 8, "quit"},
    };
    for (size_t i = 0; i < r.commands.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.commands[i].op, want[i].op);
        EXPECT_EQ(r.commands[i].line, want[i].line);
        EXPECT_EQ(r.commands[i].source, want[i].source);
    }
    // Each op fills only some fields: drag uses at, to and seconds, while key and shot both put
    // their single word in path.
    EXPECT_DOUBLE_EQ(r.commands[0].seconds, 1.5);
    EXPECT_EQ(r.commands[1].frames, 3);
    EXPECT_FLOAT_EQ(r.commands[2].at.x, 400);
    EXPECT_FLOAT_EQ(r.commands[2].at.y, 240);
    EXPECT_EQ(r.commands[3].path, "city/menu/shop");
    EXPECT_FLOAT_EQ(r.commands[4].at.x, 10);
    EXPECT_FLOAT_EQ(r.commands[4].at.y, 20);
    EXPECT_FLOAT_EQ(r.commands[4].to.x, -30.5f);
    EXPECT_FLOAT_EQ(r.commands[4].to.y, 40);
    EXPECT_DOUBLE_EQ(r.commands[4].seconds, 0.25);
    EXPECT_EQ(r.commands[5].path, "back");
    EXPECT_EQ(r.commands[6].path, "out/city.png");
}

TEST(ScriptParser, TypedTextIsTheRestOfTheCommandByteForByte) {
    struct Case {
        std::string script;
        std::string path;
        std::string text;
    };
    // Blanks before ';' or '#' belong to the text, so "trailing  ;quit" keeps both and "cut #
    // here" keeps one. In "type box \r\n" the one blank is the separator and the '\r' goes with
    // the line end, which leaves empty text. A hex escape takes in every hex digit after it, so a
    // letter from a to f placed right behind one would change the byte.
    const Case cases[] = {
        {"type card/pin 1234 5678 9012", "card/pin", "1234 5678 9012"},
        {"type name Nguy\xe1\xbb\x85n V\xc4\x83n A", "name", "Nguy\xe1\xbb\x85n V\xc4\x83n A"},
        {"type box  two leading", "box", " two leading"},  // one blank separates, the next is text
        {"type box\ttabbed\ttext", "box", "tabbed\ttext"},
        {"type box trailing  ;quit", "box", "trailing  "},
        {"type box cut # here", "box", "cut "},
        {"type box", "box", ""},
        {"type box \r\n", "box", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        auto r = ScriptParser::parse(c.script);
        ASSERT_TRUE(r.ok) << r.error.describe();
        // At least one rather than exactly one, because the case with ";quit" gives a second
        // command.
        ASSERT_GE(r.commands.size(), 1u);
        EXPECT_EQ(r.commands[0].op, ScriptOp::Type);
        EXPECT_EQ(r.commands[0].path, c.path);
        EXPECT_EQ(r.commands[0].text, c.text);
    }
}

TEST(ScriptParser, EmptyScriptsAndCommentsGiveNoCommands) {
    // A ';' inside a comment does not end the comment, so the quit after "# x;" is not read as a
    // command.
    for (const char* script : {"", "\n\n", "# only a comment", " ; ;; \n\t# x; quit\n", "\r\n"}) {
        auto r = ScriptParser::parse(script);
        EXPECT_TRUE(r.ok) << script;
        EXPECT_TRUE(r.commands.empty()) << script;
    }
}

TEST(ScriptParser, MalformedCommandsNameTheirLineAndText) {
    struct Case {
        std::string script;
        int line;
        std::string command;
    };
    // The expected line and text are those of the first bad command, not of the script: "tap 1 2;
    // tap 1 y" reports the second tap. Op names are case-sensitive, hence the refused TAP, and
    // surplus arguments are refused just as missing ones are.
    const Case cases[] = {
        {"jump 3", 1, "jump 3"},
        {"quit\n\nTAP 1 2", 3, "TAP 1 2"},
        {"wait", 1, "wait"},
        {"wait -1", 1, "wait -1"},
        {"wait soon", 1, "wait soon"},
        {"wait nan", 1, "wait nan"},
        {"wait 1 2", 1, "wait 1 2"},
        {"frames 2.5", 1, "frames 2.5"},
        {"frames -1", 1, "frames -1"},
        {"frames 99999999999", 1, "frames 99999999999"},
        {"tap 1; tap 1 2", 1, "tap 1"},
        {"tap 1 2; tap 1 y", 1, "tap 1 y"},
        {"tap 1 2 3", 1, "tap 1 2 3"},
        {"wait 1\ntapnode", 2, "tapnode"},
        {"tapnode a b", 1, "tapnode a b"},
        {"drag 1 2 3 4", 1, "drag 1 2 3 4"},
        {"drag 1 2 3 4 -1", 1, "drag 1 2 3 4 -1"},
        {"drag 1 2 x 4 1", 1, "drag 1 2 x 4 1"},
        {"key escape", 1, "key escape"},
        {"key", 1, "key"},
        {"type", 1, "type"},
        {"shot", 1, "shot"},
        {"shot out.jpg", 1, "shot out.jpg"},
        {"shot .png", 1, "shot .png"},
        {"shot a.png b.png", 1, "shot a.png b.png"},
        {"quit now", 1, "quit now"},
        {"frames 1 ; background please # why", 1, "background please"},
        // Numbers beyond the script bounds would overflow the frame arithmetic.
        {"wait 1e300", 1, "wait 1e300"},
        {"wait 1e18", 1, "wait 1e18"},
        {"wait 86400.5", 1, "wait 86400.5"},
        {"frames 5184001", 1, "frames 5184001"},
        {"drag 1 2 3 4 1e300", 1, "drag 1 2 3 4 1e300"},
        {"drag 1e300 2 3 4 1", 1, "drag 1e300 2 3 4 1"},
        {"tap 5 -1e39", 1, "tap 5 -1e39"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        auto r = ScriptParser::parse(c.script);
        ASSERT_FALSE(r.ok);
        // Good commands ahead of the bad one are dropped as well, such as the "wait 1" before a
        // bare tapnode.
        EXPECT_TRUE(r.commands.empty()) << "a bad script runs nothing";
        EXPECT_EQ(r.error.line, c.line);
        EXPECT_EQ(r.error.command, c.command);
        const std::string text = r.error.describe();
        EXPECT_EQ(text.rfind("line " + std::to_string(c.line) + ": '" + c.command + "': ", 0), 0u) << text;
        // Only the presence of a reason is required, so its wording can change without touching
        // this table.
        EXPECT_GT(r.error.reason.size(), 0u);
    }
}

TEST(ScriptParser, TheBoundsThemselvesAreAccepted) {
    // The limits are inclusive, and coordinates have one on either side of zero. 5184000 frames
    // are 86400 seconds at 60 frames a second, so both limits allow the same length of run.
    auto r = ScriptParser::parse("wait 86400; frames 5184000; drag -100000 0 100000 1 86400; tap 100000 -100000");
    ASSERT_TRUE(r.ok) << r.error.describe();
    ASSERT_EQ(r.commands.size(), 4u);
    EXPECT_EQ(r.commands[0].seconds, ScriptCommand::kMaxSeconds);
    EXPECT_EQ(r.commands[1].frames, ScriptCommand::kMaxFrames);
}

TEST(ScriptRunner, CommandsBuiltWithoutTheParserAreHeldToTheSameBounds) {
    Harness harness;
    TextureStore textures(harness.files());
    ScriptRunner runner(harness, textures);
    int frames = 0;
    // The count shows whether a command ran any frames: it must still be 0 after the refused ones.
    runner.setFrameHook([&frames] { return ++frames < 10; });
    auto command = [](ScriptOp op, double seconds, int n, Vec2 at) {
        ScriptCommand c;
        c.op = op;
        c.line = 4;
        c.source = scriptOpName(op);
        c.seconds = seconds;
        c.frames = n;
        c.at = at;
        return c;
    };
    // One bad value per command. NaN needs its own case because every ordering comparison with it
    // is false, so a plain "greater than the limit" test would let it through. 3e38f is still a
    // finite float, so a check for infinity alone would miss it.
    const ScriptCommand refused[] = {
        command(ScriptOp::Wait, 1e300, 0, {}),
        command(ScriptOp::Wait, -1, 0, {}),
        command(ScriptOp::Drag, std::numeric_limits<double>::quiet_NaN(), 0, {}),
        command(ScriptOp::Frames, 0, -3, {}),
        command(ScriptOp::Tap, 0, 0, {3e38f, 0}),
    };
    for (const ScriptCommand& c : refused) {
        ScriptRunner::Outcome o = runner.runOne(c);
        EXPECT_FALSE(o.ok) << c.source;
        EXPECT_EQ(o.line, 4);
        EXPECT_EQ(o.message.rfind("line 4: '", 0), 0u) << o.message;
    }
    EXPECT_EQ(frames, 0) << "nothing ran";
    // The same runner still accepts a good command after the refusals: 0.05 s at 60 frames a
    // second is 3 frames.
    EXPECT_TRUE(runner.runOne(command(ScriptOp::Wait, 0.05, 0, {})).ok);
    EXPECT_EQ(frames, 3);
}

TEST(ScriptParser, ShotAcceptsAnyCaseOfPng) {
    auto r = ScriptParser::parse("shot A.PNG; shot b.Png");
    ASSERT_TRUE(r.ok) << r.error.describe();
    ASSERT_EQ(r.commands.size(), 2u);
    // Only the check of the ending ignores case; the path itself keeps the letters as written.
    EXPECT_EQ(r.commands[1].path, "b.Png");
}

}  // namespace
