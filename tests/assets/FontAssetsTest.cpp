// The bitmap fonts in the built asset tree: they parse, their pages match,
// they hold every character the game can show, their glyphs sit on the
// baseline, and the generator is reproducible and refuses damaged input.

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <set>

#include "assets/FontAnimTestFiles.h"
#include "assets/FontFile.h"

using namespace assettest;

namespace {

// Base names of the .fnt files in the built asset root. Only the page test walks this list; the
// other tests name their fonts in their own tables, so a new font has to be added there too.
const char* const kFonts[] = {"font_inapp_button", "fnt_font_white_33", "loseblood_critical"};

// Uses EXPECT because gtest's ASSERT macros need a void function. After a missing file the caller
// still gets the result of parsing an empty text, so further failures may follow the first one.
FontFile loadFont(const std::string& name) {
    auto text = readFile(builtAssets() + "/" + name + ".fnt");
    EXPECT_TRUE(text) << name << ".fnt is missing";
    return parseFnt(text.value_or(""));
}

std::string hex(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

// Every Vietnamese letter, lower and upper case, with every tone mark.
const char* const kVietnamese =
    "aàảãáạăằẳẵắặâầẩẫấậbcdđeèẻẽéẹêềểễếệghiìỉĩíịklmnoòỏõóọôồổỗốộơờởỡớợpqrstuùủũúụưừửữứựvxyỳỷỹýỵ"
    "AÀẢÃÁẠĂẰẲẴẮẶÂẦẨẪẤẬBCDĐEÈẺẼÉẸÊỀỂỄẾỆGHIÌỈĨÍỊKLMNOÒỎÕÓỌÔỒỔỖỐỘƠỜỞỠỚỢPQRSTUÙỦŨÚỤƯỪỬỮỨỰVXYỲỶỸÝỴ";

// On malformed UTF-8 the ASSERT leaves only this function: the test is marked failed, out stays
// unchanged and the caller carries on.
void addText(std::set<char32_t>& out, const std::string& text, const std::string& where) {
    auto decoded = utf8(text);
    ASSERT_TRUE(decoded) << where << " is not UTF-8";
    // Control characters, DEL and the byte order mark need no glyph and are dropped. The space,
    // 0x20, is kept, so a font must hold it wherever a text contains one.
    for (char32_t c : *decoded)
        if (c >= 0x20 && c != 0x7F && c != 0xFEFF) out.insert(c);
}

// Every character of the game's texts, read straight from the sources.
std::map<char32_t, std::string> shownCharacters() {
    std::map<char32_t, std::string> where;
    auto note = [&](const std::string& text, const std::string& source) {
        std::set<char32_t> chars;
        addText(chars, text, source);
        // emplace keeps the first source recorded for a character, so a failure names one place
        // that uses it, not all of them.
        for (char32_t c : chars) where.emplace(c, source);
    };
    // Looks at the top level of the directory only, as the iterator does not descend; the name
    // list under component is read separately below.
    for (const auto& e : std::filesystem::directory_iterator(sourceDir() + "/assets")) {
        if (!e.is_regular_file() || e.path().extension() != ".xml") continue;
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_file(e.path().c_str())) << e.path();
        // Collects the attribute values of all elements, whatever the attribute is for, so the
        // result can include characters that are never drawn. Text between tags is not collected.
        for (pugi::xpath_node n : doc.select_nodes("//*"))
            for (pugi::xml_attribute a : n.node().attributes())
                note(a.value(), e.path().filename().string() + " " + n.node().name() + "@" + a.name());
    }
    // This list is optional and skipped silently when it cannot be read, unlike the literal list
    // below, whose absence fails the test.
    if (auto names = readFile(sourceDir() + "/assets/component/data.txt")) {
        std::string cleaned;
        for (char c : *names)
            if (c != '\r' && c != '\n') cleaned += c;
        note(cleaned, "component/data.txt");
    }
    auto literals = readFile(sourceDir() + "/assets/src/fonts/literals.txt");
    EXPECT_TRUE(literals);
    std::istringstream lines(literals.value_or(""));
    std::string line;
    // Only a hash followed by a space marks a comment; a line such as "#1" counts as a literal.
    while (std::getline(lines, line))
        if (line.rfind("# ", 0) != 0) note(line, "literal \"" + line + "\"");
    return where;
}

}  // namespace

TEST(FontAssets, EveryFontParsesAndItsGlyphsLieOnItsPage) {
    for (const char* name : kFonts) {
        SCOPED_TRACE(name);
        FontFile font = loadFont(name);
        // The streamed message is evaluated only when the check fails, so front() is never called
        // on an empty list.
        EXPECT_TRUE(font.problems.empty()) << font.problems.front();
        ASSERT_EQ(font.pages, 1);
        // Fatal because pageFiles[0] is read below; a failure here also ends the loop for the
        // remaining fonts.
        ASSERT_EQ(font.pageFiles.size(), 1u);
        EXPECT_EQ(font.declaredChars, static_cast<int>(font.chars.size()));
        EXPECT_GT(font.base, 0);
        EXPECT_LT(font.base, font.lineHeight);
        PngInfo page = pngInfo(builtAssets() + "/" + font.pageFiles[0]);
        ASSERT_TRUE(page.valid) << font.pageFiles[0];
        EXPECT_EQ(static_cast<int>(page.width), font.scaleW);
        EXPECT_EQ(static_cast<int>(page.height), font.scaleH);
        for (const auto& [code, c] : font.chars) {
            EXPECT_EQ(c.page, 0) << hex(code);
            // The right and bottom edges are exclusive: on a page 512 wide, x 500 with width 12
            // fits and width 13 does not.
            EXPECT_TRUE(c.x >= 0 && c.y >= 0 && c.x + c.width <= font.scaleW && c.y + c.height <= font.scaleH)
                << hex(code) << " lies outside its page";
            EXPECT_GT(c.xadvance, 0) << hex(code);
        }
    }
}

TEST(FontAssets, TextFontHoldsEveryCharacterTheGameShows) {
    FontFile font = loadFont("font_inapp_button");
    std::map<char32_t, std::string> needed = shownCharacters();
    std::set<char32_t> fixed;
    for (char32_t c = 0x20; c <= 0x7E; ++c) fixed.insert(c);
    addText(fixed, kVietnamese, "the Vietnamese alphabet");
    // Added after the game's texts, so a character found in both keeps the more useful source in
    // its failure message.
    for (char32_t c : fixed) needed.emplace(c, "ASCII or the Vietnamese alphabet");
    for (const auto& [code, where] : needed)
        EXPECT_TRUE(font.chars.count(code)) << hex(code) << " from " << where << " has no glyph";
}

TEST(FontAssets, NumberFontsHoldWhatTheirLabelsPrint) {
    struct Case {
        const char* font;
        const char* chars;
    };
    const Case cases[] = {
        {"fnt_font_white_33", "0123456789+-:/%X .Lv"},
        {"fnt_font_white_33", kVietnamese},
        {"loseblood_critical", "0123456789+-"},
        {"loseblood_critical", "!\"#$%&'()*,./:;<=>?@ABCXYZ[\\]^_`abcxyz{|}~"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        FontFile font = loadFont(c.font);
        std::set<char32_t> want;
        addText(want, c.chars, c.chars);
        for (char32_t code : want) EXPECT_TRUE(font.chars.count(code)) << hex(code);
    }
}

TEST(FontAssets, LettersSitOnTheBaselineAndDescendersGoBelowIt) {
    // Outline pixels make the cell overhang the ink by the same amount on
    // every side; the ink of a letter without a descender ends at the base.
    struct Case {
        const char* font;
        int outline;
    };
    for (Case f : {Case{"font_inapp_button", 2}, Case{"fnt_font_white_33", 2}, Case{"loseblood_critical", 4}}) {
        SCOPED_TRACE(f.font);
        FontFile font = loadFont(f.font);
        for (char32_t c : std::u32string(U"AHMx0158")) {
            // Stops before the indexing below, which would insert an entry for an absent
            // character.
            ASSERT_TRUE(font.chars.count(c));
            const FontChar& g = font.chars[c];
            // With base 30 and outline 2, yoffset 8 and height 24 put the ink's end at 8 + 24 - 2
            // = 30; 29 and 31 pass as well, to allow for rounding.
            EXPECT_NEAR(g.yoffset + g.height - f.outline, font.base, 1) << hex(c);
            EXPECT_GE(g.yoffset, 0) << hex(c) << " reaches above the line";
        }
        for (char32_t c : std::u32string(U"gjpqy")) {
            const FontChar& g = font.chars[c];
            // With base 30 the ink has to end at 33 or lower on the page. The next check leaves
            // the outline in, since the whole cell has to fit the line, give or take a pixel.
            EXPECT_GT(g.yoffset + g.height - f.outline, font.base + 2) << hex(c) << " has no descender";
            EXPECT_LE(g.yoffset + g.height, font.lineHeight + 1) << hex(c) << " falls out of the line";
        }
        // A capital with a stacked tone mark is taller than the plain capital.
        if (font.chars.count(U'Ấ')) {
            // Offsets grow downward, so a taller glyph has the smaller one: if A starts at 10, the
            // accented capital must start at 6 or less.
            EXPECT_LT(font.chars[U'Ấ'].yoffset, font.chars[U'A'].yoffset - 3);
        }
    }
}

TEST(FontAssets, GenerationIsReproducibleAndMatchesTheBuiltFonts) {
    const std::string args = "@" + buildDir() + "/tools/fontgen.args";
    const std::string scratch = scratchDir("fontgen");
    RunResult first = runTool("fontgen", {args, "--out", scratch + "/a"}, scratch);
    RunResult second = runTool("fontgen", {args, "--out", scratch + "/b"}, scratch);
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    // Both runs must succeed before comparing, since two empty trees would also be equal.
    ASSERT_EQ(second.exitCode, 0) << second.errors;
    auto a = treeBytes(scratch + "/a");
    auto b = treeBytes(scratch + "/b");
    // A .fnt and one page image for each of the three fonts.
    EXPECT_EQ(a.size(), 6u);
    EXPECT_TRUE(a == b) << "two runs made different bytes";
    // Only generated files are looked up, so other assets in the build do not matter; a file
    // missing from the build compares unequal and fails.
    for (const auto& [rel, bytes] : a)
        EXPECT_TRUE(readFile(builtAssets() + "/" + rel) == bytes) << rel << " in the build is stale";
    std::filesystem::remove_all(scratch);
}

TEST(FontAssets, GeneratorRefusesDamagedInputAndWritesNothing) {
    const std::string scratch = scratchDir("fontgen-bad");
    const std::string fonts = "/usr/share/fonts/truetype/dejavu";
    const std::string styles = sourceDir() + "/assets/src/fonts/fonts.txt";
    auto write = [&](const std::string& name, const std::string& bytes) {
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the tool runs.
        std::ofstream(scratch + "/" + name, std::ios::binary) << bytes;
        return scratch + "/" + name;
    };
    struct Case {
        const char* what;
        std::vector<std::string> args;
        const char* message;
    };
    // Building this table writes the damaged files. In the second case 0xE9 announces a three-byte
    // sequence but a quote follows, which makes it invalid UTF-8.
    const Case cases[] = {
        {"unclosed XML", {"--xml", write("bad.xml", "<at><a name=\"x\"></at")}, "bad.xml"},
        {"invalid UTF-8 in an attribute", {"--xml", write("latin1.xml", "<at><a name=\"caf\xe9\"/></at>")}, "latin1.xml"},
        {"invalid UTF-8 in a name list", {"--text", write("names.txt", "Varkoth\r\n\xff\xfe\r\n")}, "names.txt"},
        {"missing literal list", {"--literals", scratch + "/none.txt"}, "none.txt"},
        {"bad style line", {"--styles", write("styles.txt", "font name=x ttf=DejaVuSans.ttf height=abc\n")}, "styles.txt"},
        {"style naming another folder", {"--styles", write("styles2.txt",
             "font name=../x ttf=DejaVuSans.ttf height=30 glyphs=ascii fill=ffffff fill2=ffffff rim=000000 rimw=0 "
             "outline=000000 outlinew=1 advance=0\n")}, "styles2.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"--out", scratch + "/out", "--font-dir", fonts};
        bool hasStyles = false;
        for (const std::string& a : c.args) hasStyles |= a == "--styles";
        // Cases that damage something else get the real style list, so their own input is the one
        // at fault.
        if (!hasStyles) args.insert(args.end(), {"--styles", styles});
        args.insert(args.end(), c.args.begin(), c.args.end());
        RunResult r = runTool("fontgen", args, scratch);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
        // Holds whether the output directory is absent or just empty. All cases share it, so a
        // file left by one also fails those after it.
        EXPECT_TRUE(treeBytes(scratch + "/out").empty());
    }
    // An option without its value exits with 2, apart from the 1 for bad input.
    EXPECT_EQ(runTool("fontgen", {"--out"}, scratch).exitCode, 2);
    std::filesystem::remove_all(scratch);
}

TEST(FontAssets, EditBoxFaceIsTheDejaVuSansCopy) {
    auto shipped = readFile(builtAssets() + "/fonts/arial.ttf");
    ASSERT_TRUE(shipped) << "the edit boxes' face is missing";
    ASSERT_GE(shipped->size(), 4u);
    // The explicit length is needed because the signature starts with a zero byte, which would
    // otherwise end the string at once.
    EXPECT_EQ(shipped->compare(0, 4, std::string("\x00\x01\x00\x00", 4)), 0) << "not a TrueType file";
    EXPECT_TRUE(shipped == readFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
}
