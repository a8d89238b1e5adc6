// fontgen: builds the game's bitmap fonts. Usage:
//   fontgen [@ARGFILE] --out DIR --font-dir DIR --styles FILE
//           [--literals FILE] [--xml FILE]... [--text FILE]...
// An ARGFILE holds further arguments, one per line. Every font of the styles
// file is written as <name>.fnt and <name>.png into DIR. Exit 0 on success,
// 1 when an input is damaged or an output cannot be written, 2 on bad usage.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "FontBaker.h"
#include "GlyphSet.h"
#include "base/FileSystem.h"
#include "base/Log.h"

namespace {

// Flattens the command line into out, putting the lines of an @FILE argument where that argument
// stood, so the order is kept. Expansion goes one level deep: a line that itself starts with '@'
// is passed on as it is. An option and its value need separate lines, empty lines are dropped, and
// a lone "@" counts as an ordinary argument.
bool expandArgs(int argc, char** argv, std::vector<std::string>& out) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.size() > 1 && arg[0] == '@') {
            std::ifstream in(arg.substr(1));
            if (!in) {
                ENG_LOGE("fontgen: cannot read the argument file %s", arg.c_str() + 1);
                return false;
            }
            std::string line;
            while (std::getline(in, line))
                if (!line.empty()) out.push_back(line);
        } else {
            out.push_back(arg);
        }
    }
    return true;
}

bool parseHex(const std::string& text, fontgen::Rgb& out) {
    // Checking length and digits first means stoul cannot throw, and it rules out the signs,
    // spaces and "0x" prefix that stoul would accept.
    if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
    unsigned long v = std::stoul(text, nullptr, 16);
    // Each cast keeps the low eight bits. For "FF8040", v >> 16 is 0xFF, v >> 8 is 0xFF80 cut to
    // 0x80, and v itself is cut to 0x40.
    out = {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
    return true;
}

// Accepts one to four decimal digits, which keeps stoi from overflowing. A number outside
// low..high is still stored in out, so out is meaningful only when the result is true.
bool parseInt(const std::string& text, int low, int high, int& out) {
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stoi(text);
    return out >= low && out <= high;
}

// One parsed styles line; asciiOnly decides which of the two glyph sets in main the font is baked
// with.
struct StyleLine {
    fontgen::FontStyle style;
    bool asciiOnly = false;
};

// Reads the styles file: "font key=value ..." lines, "#" comments.
bool readStyles(const std::string& path, const std::string& fontDir, std::vector<StyleLine>& out) {
    std::ifstream in(path);
    if (!in) {
        ENG_LOGE("fontgen: cannot read the styles file %s", path.c_str());
        return false;
    }
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream words(line);
        std::string word;
        // Blank lines fail the extraction and are skipped. A '#' starts a comment only as the
        // first word; later in a line it is read as a field.
        if (!(words >> word) || word[0] == '#') continue;
        if (word != "font") {
            ENG_LOGE("fontgen: %s:%d: unknown entry", path.c_str(), lineNo);
            return false;
        }
        std::map<std::string, std::string> f;
        while (words >> word) {
            auto eq = word.find('=');
            if (eq == std::string::npos) {
                ENG_LOGE("fontgen: %s:%d: field without '='", path.c_str(), lineNo);
                return false;
            }
            // Splits at the first '=', so a value may contain '=' but no whitespace. A repeated
            // key keeps its last value, and unknown keys are ignored.
            f[word.substr(0, eq)] = word.substr(eq + 1);
        }
        StyleLine s;
        // operator[] yields an empty string for an absent key, which the checks below reject, so a
        // missing field needs no test of its own.
        s.style.name = f["name"];
        s.style.ttfPath = fontDir + "/" + f["ttf"];
        s.style.fallbackPath = fontDir + "/DejaVuSans.ttf";
        s.asciiOnly = f["glyphs"] == "ascii";
        // The chain also fills the style as it goes and stops at the first failure; a half-filled
        // s is then dropped with the error return.
        bool ok = !s.style.name.empty() && s.style.name.find('/') == std::string::npos && !f["ttf"].empty() &&
                  f["ttf"].find('/') == std::string::npos && (f["glyphs"] == "ascii" || f["glyphs"] == "text") &&
                  parseInt(f["height"], 8, 200, s.style.lineHeight) && parseHex(f["fill"], s.style.fillTop) &&
                  parseHex(f["fill2"], s.style.fillBottom) && parseHex(f["rim"], s.style.rim) &&
                  parseInt(f["rimw"], 0, 8, s.style.rimWidth) && parseHex(f["outline"], s.style.outline) &&
                  parseInt(f["outlinew"], 0, 8, s.style.outlineWidth) &&
                  parseInt(f["advance"], 0, 16, s.style.advanceExtra);
        if (!ok) {
            ENG_LOGE("fontgen: %s:%d: missing or bad field", path.c_str(), lineNo);
            return false;
        }
        out.push_back(s);
    }
    return true;
}

int usage() {
    ENG_LOGE("usage: fontgen [@ARGFILE] --out DIR --font-dir DIR --styles FILE [--literals FILE] [--xml FILE]... "
             "[--text FILE]...");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args;
    if (!expandArgs(argc, argv, args)) return 2;
    std::string outDir, fontDir, stylesPath, literals;
    std::vector<std::string> xmlFiles, textFiles;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Every option takes a value, so one left without a partner is bad usage. The value is
        // taken unseen: "--out --xml" sets outDir to "--xml".
        if (i + 1 >= args.size()) return usage();
        const std::string& v = args[++i];
        if (a == "--out") outDir = v;
        else if (a == "--font-dir") fontDir = v;
        else if (a == "--styles") stylesPath = v;
        else if (a == "--literals") literals = v;
        else if (a == "--xml") xmlFiles.push_back(v);
        else if (a == "--text") textFiles.push_back(v);
        else return usage();
    }
    if (outDir.empty() || fontDir.empty() || stylesPath.empty()) return usage();

    std::vector<StyleLine> styles;
    if (!readStyles(stylesPath, fontDir, styles)) return 1;

    fontgen::GlyphSet ascii;
    ascii.addAscii();
    // Copied before the additions below, so ascii stays limited while text contains it as well.
    fontgen::GlyphSet text = ascii;
    text.addVietnamese();
    bool inputsOk = literals.empty() || text.addLiteralList(literals);
    // The call stands left of && so that it runs even after an earlier input has failed.
    for (const std::string& path : xmlFiles) inputsOk = text.addXmlAttributes(path) && inputsOk;
    for (const std::string& path : textFiles) inputsOk = text.addTextFile(path) && inputsOk;
    if (!inputsOk) return 1;

    if (!eng::makeDirectories(outDir)) {
        ENG_LOGE("fontgen: cannot create %s", outDir.c_str());
        return 1;
    }
    if (TTF_Init() != 0) {
        ENG_LOGE("fontgen: SDL_ttf: %s", TTF_GetError());
        return 1;
    }
    int status = 0;
    for (const StyleLine& s : styles) {
        // The baker lives for one iteration, so it is destroyed before TTF_Quit. A failed font
        // sets the exit status but does not stop the remaining ones.
        fontgen::FontBaker baker(s.style);
        if (!baker.bake(s.asciiOnly ? ascii.codePoints() : text.codePoints(), outDir)) status = 1;
    }
    TTF_Quit();
    return status;
}
