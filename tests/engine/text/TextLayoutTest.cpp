// Text layout in a bitmap font: sizes, line breaking, glyph placement and
// the missing-glyph rule. Widths in the tables are added up by hand from the
// advances listed in FontFixture.h.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Log.h"
#include "text/BitmapFont.h"
#include "text/TextLayout.h"
#include "FontFixture.h"

namespace {

using Lines = std::vector<std::u32string>;

// A failed parse is recorded and an empty font returned, so the test goes on to report its own
// mismatches instead of reading a missing value. A fatal ASSERT cannot be used in a function that
// returns a value.
eng::BitmapFont loadFont(const char* text, const char* path) {
    auto font = eng::BitmapFont::parse(text, path);
    EXPECT_TRUE(font);
    return font ? *font : eng::BitmapFont();
}

// A wrap width of 0 means no wrapping, and the width at the end is that of the widest line.
struct LayoutCase {
    const char* name;
    std::string text;
    float wrapWidth;
    Lines lines;
    float width;
};

// "Đường" = Đ12 + ư9 + ờ(10 − 1 kerning) + n7 + g7 = 44; "đi" = 13.
const std::string kDuong = "\xC4\x90\xC6\xB0\xE1\xBB\x9Dng";
// The same word as code points, the form in which the layout returns its lines: 9 bytes of UTF-8
// become 5 characters.
const std::u32string kDuong32 = U"\u0110\u01B0\u1EDDng";

TEST(TextLayout, SizesAndLineBreaks) {
    // "AA BB" measures 20 + 5 + 24 = 49, so it fits in 49 and breaks at 48.9. "AV" measures 10 − 2
    // + 11 = 19. Broken at 18, its lines are 10 and 11 wide, because kerning does not reach across
    // a break. "AA AAAAA B" at 30 splits the long word as 30 and 20, and the last "B" would need
    // 20 + 5 + 12 = 37. The literal with the invalid byte is written in two pieces because B is a
    // hex digit and would join the escape.
    const LayoutCase cases[] = {
        // Metrics without a wrap width.
        {"empty text", "", 0, {}, 0},
        {"only a carriage return", "\r", 0, {}, 0},
        {"one glyph", "A", 0, {U"A"}, 10},
        {"advances add up", "AB", 0, {U"AB"}, 22},
        {"kerning in both orders", "AVA", 0, {U"AVA"}, 28},
        {"spaces count", " A B ", 0, {U" A B "}, 37},
        {"newline breaks, widest line wins", "A\nBB", 0, {U"A", U"BB"}, 24},
        {"carriage return ignored", "A\r\nB", 0, {U"A", U"B"}, 12},
        {"trailing newline adds an empty line", "A\n", 0, {U"A", U""}, 10},
        {"only newlines", "\n\n", 0, {U"", U"", U""}, 0},
        {"invalid byte drawn as '?'", "A\xFF" "B", 0, {U"A\uFFFDB"}, 30},
        {"vietnamese with diacritics", kDuong + " \xC4\x91i", 0, {kDuong32 + U" \u0111i"}, 62},
        {"no width means no wrap", "AAAA AAAA AAAA", 0, {U"AAAA AAAA AAAA"}, 130},
        // Wrapping.
        {"fits exactly", "AA BB", 49, {U"AA BB"}, 49},
        {"breaks at the space, space dropped", "AA BB", 48.9f, {U"AA", U"BB"}, 24},
        {"a run of spaces at a break is dropped", "AA  BB", 30, {U"AA", U"BB"}, 24},
        {"space that fit before the break is dropped", "AA B", 25, {U"AA", U"B"}, 20},
        {"trailing spaces past the width vanish", "AA   ", 22, {U"AA"}, 20},
        {"long word splits between characters", "AAAAA", 25, {U"AA", U"AA", U"A"}, 20},
        {"long word between short ones", "AA AAAAA B", 30, {U"AA", U"AAA", U"AA", U"B"}, 30},
        {"kerning decides the fit (fits)", "AV", 19, {U"AV"}, 19},
        {"kerning decides the fit (breaks)", "AV", 18, {U"A", U"V"}, 11},
        {"newline inside wrapped text", "AA BB\nA", 30, {U"AA", U"BB", U"A"}, 24},
        {"carriage return inside wrapped text", "A\r\nAA AA", 25, {U"A", U"AA", U"AA"}, 20},
        {"leading spaces of a paragraph kept", " AA", 100, {U" AA"}, 25},
        {"leading spaces are no break point", "  AAAA", 25, {U"  A", U"AA", U"A"}, 20},
        {"vietnamese wraps at the space", kDuong + " \xC4\x91i", 50, {kDuong32, U"\u0111i"}, 44},
        {"fractional wrap width", "AA BB", 49.4f, {U"AA BB"}, 49},
    };
    const eng::BitmapFont font = loadFont(fixture::kFontWithQuestion, "fonts/test.fnt");
    for (const LayoutCase& c : cases) {
        eng::TextLayoutOptions options;
        options.wrapWidth = c.wrapWidth;
        const eng::TextLayout layout = eng::TextLayout::build(font, c.text, options);
        EXPECT_EQ(layout.lines(), c.lines) << c.name;
        // Exact comparison works because the advances are whole numbers. A fractional wrap width
        // decides only where to break and never becomes the width itself.
        EXPECT_EQ(layout.size().width, c.width) << c.name;
        // Empty lines count in full, so two newlines give three lines and 60 units, while empty
        // text has no line and no height.
        EXPECT_EQ(layout.size().height, 20.0f * static_cast<float>(c.lines.size())) << c.name;
        // Starting at 0 covers text without lines, where there is no width to take.
        float widest = 0;
        for (float w : layout.lineWidths()) widest = std::max(widest, w);
        EXPECT_EQ(widest, c.width) << c.name;
    }
}

TEST(TextLayout, PlacesGlyphsFromTheTopLeftWithKerning) {
    const eng::BitmapFont font = loadFont(fixture::kFontWithQuestion, "fonts/test.fnt");
    const eng::TextLayout layout = eng::TextLayout::build(font, "AV B\nB");
    EXPECT_EQ(layout.size(), eng::Size(36, 40));
    ASSERT_EQ(layout.quads().size(), 4u) << "the space has no quad";
    const auto& q = layout.quads();
    // Line 0 top at 40: A at pen 0 (+1 xoffset), 2 below the top, 14 high.
    EXPECT_EQ(q[0].codePoint, U'A');
    // The layout's y axis points up, so the bottom edge is 40 − 2 − 14 = 24. The source rectangle
    // below is copied unchanged from the font's char line.
    EXPECT_EQ(q[0].dest, eng::Rect(1, 24, 9, 14));
    EXPECT_EQ(q[0].source, eng::Rect(0, 0, 9, 14));
    EXPECT_EQ(q[0].page, 0);
    // V after kerning −2: pen 8.
    EXPECT_EQ(q[1].codePoint, U'V');
    EXPECT_EQ(q[1].dest, eng::Rect(8, 24, 11, 14));
    EXPECT_EQ(q[1].source, eng::Rect(22, 0, 11, 14));
    // B after the space: pen 19 + 5.
    EXPECT_EQ(q[2].dest, eng::Rect(24, 24, 11, 14));
    // Line 1 top at 20.
    EXPECT_EQ(q[3].codePoint, U'B');
    // The pen returns to 0 on the new line, and the bottom edge is 20 − 2 − 14 = 4.
    EXPECT_EQ(q[3].dest, eng::Rect(0, 4, 11, 14));
    EXPECT_EQ(q[3].source, eng::Rect(10, 0, 11, 14));
}

TEST(TextLayout, CentredLinesShareTheWidestLine) {
    const eng::BitmapFont font = loadFont(fixture::kFontWithQuestion, "fonts/test.fnt");
    eng::TextLayoutOptions options;
    options.align = eng::TextAlign::Center;
    const eng::TextLayout layout = eng::TextLayout::build(font, "AV B\nB", options);
    EXPECT_EQ(layout.size(), eng::Size(36, 40)) << "alignment never changes the size";
    ASSERT_EQ(layout.quads().size(), 4u);
    // The 1 is the xoffset of 'A' and not a shift from centring.
    EXPECT_EQ(layout.quads()[0].dest.origin.x, 1) << "the widest line stays at the left edge";
    EXPECT_EQ(layout.quads()[3].dest, eng::Rect(12, 4, 11, 14)) << "(36 - 12) / 2";
}

// A character the font lacks is drawn as '?' where the font has that glyph, and is skipped without
// advancing the pen where it does not. It is counted as missing either way.
TEST(TextLayout, MissingGlyphDrawsQuestionMarkOrNothing) {
    const eng::BitmapFont withQ = loadFont(fixture::kFontWithQuestion, "fonts/test.fnt");
    const eng::BitmapFont withoutQ = loadFont(fixture::kFontWithoutQuestion, "fonts/plain.fnt");

    const eng::TextLayout a = eng::TextLayout::build(withQ, "AZB");
    EXPECT_EQ(a.size().width, 30) << "10 + '?' 8 + 12";
    EXPECT_EQ(a.missingGlyphs(), 1);
    ASSERT_EQ(a.quads().size(), 3u);
    EXPECT_EQ(a.quads()[1].codePoint, U'?');
    EXPECT_EQ(a.quads()[1].source, eng::Rect(34, 0, 7, 14));
    EXPECT_EQ(a.quads()[1].dest.origin.x, 10);
    EXPECT_EQ(a.lines(), Lines{U"AZB"}) << "the text itself is kept";

    const eng::TextLayout b = eng::TextLayout::build(withoutQ, "AZB");
    // 10 + 12 = 22 wide, and 24 high because this font has a different line height.
    EXPECT_EQ(b.size(), eng::Size(22, 24));
    EXPECT_EQ(b.missingGlyphs(), 1);
    ASSERT_EQ(b.quads().size(), 2u);
    EXPECT_EQ(b.quads()[1].codePoint, U'B');
    EXPECT_EQ(b.quads()[1].dest.origin.x, 10) << "the missing glyph takes no room";

    const eng::TextLayout onlyMissing = eng::TextLayout::build(withoutQ, "ZZ");
    // The line still exists although nothing in it has any width, so the height is that of one
    // line.
    EXPECT_EQ(onlyMissing.size(), eng::Size(0, 24)) << "one line, nothing drawn";
    EXPECT_TRUE(onlyMissing.quads().empty());
}

// What has been reported is remembered from one build to the next. The first font logs 'Z' and é
// once each over three builds and the second logs its own 'Z' once, which makes 3 lines.
TEST(TextLayout, MissingGlyphIsLoggedOncePerCodePointAndFont) {
    const eng::BitmapFont first = loadFont(fixture::kFontWithQuestion, "fonts/first.fnt");
    const eng::BitmapFont second = loadFont(fixture::kFontWithoutQuestion, "fonts/second.fnt");
    eng::LogCapture log;
    eng::TextLayout::build(first, "ZZ");
    eng::TextLayout::build(first, "AZ");
    eng::TextLayout::build(first, "Z\xC3\xA9");  // é is missing too
    eng::TextLayout::build(second, "Z");
    eng::TextLayout::build(second, "Z");
    // Fatal on a mismatch, since the checks below index into these lines.
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_NE(log.lines()[0].find("fonts/first.fnt"), std::string::npos);
    EXPECT_NE(log.lines()[0].find("U+005A"), std::string::npos);
    EXPECT_NE(log.lines()[0].find("'?'"), std::string::npos);
    EXPECT_NE(log.lines()[1].find("U+00E9"), std::string::npos);
    EXPECT_NE(log.lines()[2].find("fonts/second.fnt"), std::string::npos);
    // The message also tells what was drawn instead: '?' for the first font, nothing for the
    // second.
    EXPECT_NE(log.lines()[2].find("drawing nothing"), std::string::npos);
}

}  // namespace
