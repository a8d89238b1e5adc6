/*
 * Turns script text into commands in two stages: parse cuts the text at newlines, '#' and ';', and
 * readCommand matches the first word of each piece against kOps and checks its arguments. The
 * pieces and words are views into the caller's buffer; text is copied only where a ScriptCommand
 * or an error has to keep it. A malformed command comes back from readCommand as a reason string,
 * which parse wraps with the line number and the command's text.
 */
#include "runner/ScriptParser.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace eng {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Runs of blanks count as one separator, so "tap  10 20" gives "tap", "10" and "20". The words
// point into s itself, which the type command relies on to find where its text begins.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isBlank(s[i])) ++i;
        size_t start = i;
        while (i < s.size() && !isBlank(s[i])) ++i;
        // Trailing blanks leave i equal to start at the end of the input; the test keeps that
        // empty word out.
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

// The whole word must be consumed: "1.5x" stops at the x and is refused. from_chars also reads
// "inf" and "nan", which the isfinite test turns away, so callers can compare the result without
// thinking of NaN.
std::optional<double> number(std::string_view text) {
    double v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Takes a double so that the limit is tested before the value is narrowed to float. Both ends are
// allowed.
bool onSpace(double v) { return v >= -ScriptCommand::kMaxCoordinate && v <= ScriptCommand::kMaxCoordinate; }

// The cast to long drops the six decimals that to_string would print for a double.
std::string secondsBound() { return std::to_string(static_cast<long>(ScriptCommand::kMaxSeconds)); }

std::string coordinateBound() { return "+/-" + std::to_string(static_cast<long>(ScriptCommand::kMaxCoordinate)); }

// Ignores letter case and wants at least one character before the extension: "a.PNG" passes,
// ".png" alone does not.
bool endsWithPng(std::string_view name) {
    if (name.size() <= 4) return false;
    std::string_view ext = name.substr(name.size() - 4);
    return ext[0] == '.' && (ext[1] == 'p' || ext[1] == 'P') && (ext[2] == 'n' || ext[2] == 'N') &&
           (ext[3] == 'g' || ext[3] == 'G');
}

struct Op {
    const char* name;
    ScriptOp op;
    const char* form;  // for messages
};

// Searched by name in readCommand and by op in scriptOpName. A new op needs a row here and a case
// in readCommand's switch.
const Op kOps[] = {
    {"wait", ScriptOp::Wait, "wait S"},
    {"frames", ScriptOp::Frames, "frames N"},
    {"tap", ScriptOp::Tap, "tap X Y"},
    {"tapnode", ScriptOp::TapNode, "tapnode PATH"},
    {"drag", ScriptOp::Drag, "drag X1 Y1 X2 Y2 S"},
    {"key", ScriptOp::Key, "key back"},
    {"type", ScriptOp::Type, "type PATH TEXT"},
    {"shot", ScriptOp::Shot, "shot FILE.png"},
    {"background", ScriptOp::Background, "background"},
    {"foreground", ScriptOp::Foreground, "foreground"},
    {"quit", ScriptOp::Quit, "quit"},
};

// Fills the command from its text; returns the reason when it is malformed.
std::optional<std::string> readCommand(std::string_view text, ScriptCommand& cmd) {
    // The text must hold at least one word, since w[0] is read unchecked and args is the word
    // count less one. parse guarantees this by skipping blank pieces.
    std::vector<std::string_view> w = words(text);
    const Op* op = nullptr;
    for (const Op& o : kOps) {
        // The match is exact and case-sensitive, so "Tap" is unknown. Names in the table are
        // distinct, so at most one row fits.
        if (w[0] == o.name) op = &o;
    }
    if (!op) return "unknown command '" + std::string(w[0]) + "'";
    cmd.op = op->op;
    // Reads op when called, so it may be used only after the null check above.
    auto wrongForm = [&] { return std::string("expected '") + op->form + "'"; };
    auto tooLong = [&] { return wrongForm() + " with S at most " + secondsBound() + " seconds (one day)"; };
    auto farAway = [&] { return wrongForm() + " with coordinates within " + coordinateBound() + " of the screen"; };
    const size_t args = w.size() - 1;

    switch (op->op) {
        case ScriptOp::Wait: {
            // A wrong argument count and an unreadable number both end as nullopt, so one message
            // covers the two.
            auto s = args == 1 ? number(w[1]) : std::nullopt;
            if (!s || *s < 0) return wrongForm() + " with S a number of seconds, 0 or more";
            if (*s > ScriptCommand::kMaxSeconds) return tooLong();
            cmd.seconds = *s;
            return std::nullopt;
        }
        case ScriptOp::Frames: {
            // -1 stands for every unreadable count: a missing or extra argument, a value too big
            // for int, or leftovers such as "1.5", where reading stops at the dot.
            int n = -1;
            if (args == 1) {
                auto [ptr, ec] = std::from_chars(w[1].data(), w[1].data() + w[1].size(), n);
                if (ec != std::errc() || ptr != w[1].data() + w[1].size()) n = -1;
            }
            if (n < 0) return wrongForm() + " with N a whole number, 0 or more";
            if (n > ScriptCommand::kMaxFrames)
                return wrongForm() + " with N at most " + std::to_string(ScriptCommand::kMaxFrames);
            cmd.frames = n;
            return std::nullopt;
        }
        case ScriptOp::Tap: {
            auto x = args == 2 ? number(w[1]) : std::nullopt;
            auto y = args == 2 ? number(w[2]) : std::nullopt;
            if (!x || !y) return wrongForm() + " with X and Y numbers";
            if (!onSpace(*x) || !onSpace(*y)) return farAway();
            cmd.at = Vec2(static_cast<float>(*x), static_cast<float>(*y));
            return std::nullopt;
        }
        case ScriptOp::Drag: {
            // The count is checked first because the loop below reads w[1] to w[5].
            if (args != 5) return wrongForm();
            std::optional<double> v[5];
            for (int i = 0; i < 5; ++i) {
                v[i] = number(w[i + 1]);
                if (!v[i]) return wrongForm() + ": '" + std::string(w[i + 1]) + "' is not a number";
            }
            if (*v[4] < 0) return wrongForm() + " with S 0 or more";
            if (*v[4] > ScriptCommand::kMaxSeconds) return tooLong();
            for (int i = 0; i < 4; ++i)
                if (!onSpace(*v[i])) return farAway();
            cmd.at = Vec2(static_cast<float>(*v[0]), static_cast<float>(*v[1]));
            cmd.to = Vec2(static_cast<float>(*v[2]), static_cast<float>(*v[3]));
            cmd.seconds = *v[4];
            return std::nullopt;
        }
        case ScriptOp::TapNode:
            if (args != 1) return wrongForm();
            cmd.path = std::string(w[1]);
            return std::nullopt;
        case ScriptOp::Key:
            // The key's name travels in path, where the runner tests it again.
            if (args != 1 || w[1] != "back") return wrongForm() + " (back is the only key)";
            cmd.path = "back";
            return std::nullopt;
        case ScriptOp::Shot:
            if (args != 1 || !endsWithPng(w[1])) return wrongForm();
            cmd.path = std::string(w[1]);
            return std::nullopt;
        case ScriptOp::Type: {
            if (args < 1) return wrongForm();
            // The text is taken from the command's own bytes, not from the
            // words, so blanks inside and at its end survive.
            size_t pathStart = static_cast<size_t>(w[1].data() - text.data());
            size_t after = pathStart + w[1].size();
            cmd.path = std::string(w[1]);
            // Skips just the one blank that ends the path. In "type a/b  hi " the path starts at 5
            // and after is 8, so the text is taken from 9 and keeps its leading and trailing
            // blank: " hi ". With nothing after the path the text is empty.
            cmd.text = after < text.size() ? std::string(text.substr(after + 1)) : std::string();
            return std::nullopt;
        }
        case ScriptOp::Background:
        case ScriptOp::Foreground:
        case ScriptOp::Quit:
            if (args != 0) return wrongForm() + ", with nothing after it";
            return std::nullopt;
    }
    // Each case above returns, so this is reached only by an op that has no case.
    return "unknown command";
}

}  // namespace

const char* scriptOpName(ScriptOp op) {
    for (const Op& o : kOps) {
        if (o.op == op) return o.name;
    }
    return "?";
}

std::string ScriptParser::Error::describe() const {
    return "line " + std::to_string(line) + ": '" + command + "': " + reason;
}

ScriptParser::Result ScriptParser::parse(std::string_view script) {
    Result result;
    int lineNo = 0;
    size_t pos = 0;
    // The <= lets the last line through without a newline: nl becomes the size, pos goes one past
    // it and the loop ends. A script ending in a newline gives one more empty line, which is
    // skipped.
    while (pos <= script.size()) {
        size_t nl = script.find('\n', pos);
        if (nl == std::string_view::npos) nl = script.size();
        std::string_view line = script.substr(pos, nl - pos);
        pos = nl + 1;
        ++lineNo;
        // A carriage return is not a blank to isBlank and would otherwise stick to the last word.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Without a '#', find gives npos and substr keeps the whole line. This cut and the one at
        // ';' come before any word is read, so a typed text can hold neither character.
        line = line.substr(0, line.find('#'));

        size_t start = 0;
        while (start <= line.size()) {
            size_t semi = line.find(';', start);
            if (semi == std::string_view::npos) semi = line.size();
            std::string_view raw = line.substr(start, semi - start);
            start = semi + 1;
            // Leading blanks go; trailing ones only matter to a typed text.
            while (!raw.empty() && isBlank(raw.front())) raw.remove_prefix(1);
            if (trim(raw).empty()) continue;

            ScriptCommand cmd;
            cmd.line = lineNo;
            // The stored source is trimmed for messages, while readCommand gets raw with its
            // trailing blanks.
            cmd.source = std::string(trim(raw));
            if (auto reason = readCommand(raw, cmd)) {
                result.ok = false;
                // A failed result carries no commands, so a script with an error cannot be run
                // halfway.
                result.commands.clear();
                result.error = Error{lineNo, cmd.source, *reason};
                return result;
            }
            result.commands.push_back(std::move(cmd));
        }
    }
    return result;
}

}  // namespace eng
