// Reading text-form BMFont files and the font cache: quoted values, page
// paths relative to the font's folder, damaged lines skipped with a log
// line, refused files, and one load (and one failure line) per path.

#include <gtest/gtest.h>

#include "base/FileSystem.h"
#include "base/Log.h"
#include "text/BitmapFont.h"
#include "text/FontCache.h"
#include "FontFixture.h"

namespace {

TEST(BitmapFont, ReadsMetricsGlyphsKerningAndQuotedValues) {
    // The text is handed over directly, and the path only says where it would have come from. Its
    // folder is put before the page name: "fonts/" and "test font_0.png". The fixture's lines end
    // in a carriage return and a newline, which must not leak into the values.
    auto font = eng::BitmapFont::parse(fixture::kFontWithQuestion, "fonts/test.fnt");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->face(), "Belq Test Sans");
    EXPECT_EQ(font->lineHeight(), 20);
    EXPECT_EQ(font->base(), 16);
    EXPECT_EQ(font->scaleW(), 128);
    EXPECT_EQ(font->scaleH(), 128);
    ASSERT_EQ(font->pages().size(), 1u);
    EXPECT_EQ(font->pages()[0], "fonts/test font_0.png") << "relative to the .fnt's folder, spaces kept";
    EXPECT_EQ(font->glyphCount(), 13u);

    const eng::BitmapGlyph* a = font->glyph(U'A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->x, 0);
    EXPECT_EQ(a->width, 9);
    EXPECT_EQ(a->height, 14);
    EXPECT_EQ(a->xoffset, 1);
    EXPECT_EQ(a->yoffset, 2);
    EXPECT_EQ(a->xadvance, 10);
    // U+1EC7 is 7879 in decimal, the id on the fixture's line with x=70 and height=17.
    const eng::BitmapGlyph* e = font->glyph(U'\u1EC7');
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->x, 70);
    EXPECT_EQ(e->height, 17);
    EXPECT_EQ(font->glyph(U'Z'), nullptr);

    // Kerning belongs to an ordered pair: A before V is −2, V before A is −1, and a pair not
    // listed gives 0.
    EXPECT_EQ(font->kerning(U'A', U'V'), -2);
    EXPECT_EQ(font->kerning(U'V', U'A'), -1);
    EXPECT_EQ(font->kerning(U'A', U'B'), 0);
}

// With no folder in the font's path the page name stands alone, without a leading slash.
TEST(BitmapFont, FontAtAssetRootHasBarePagePath) {
    auto font = eng::BitmapFont::parse(fixture::kFontWithoutQuestion, "plain.fnt");
    ASSERT_TRUE(font);
    ASSERT_EQ(font->pages().size(), 1u);
    EXPECT_EQ(font->pages()[0], "plain.png");
}

TEST(BitmapFont, SkipsDamagedLinesAndKeepsTheRest) {
    const char* text =
        "common lineHeight=30 base=25 scaleW=64 scaleH=64 pages=2\n"
        "page id=0 file=\"p0.png\"\n"
        "page id=7 file=\"far.png\"\n"
        "char id=65 x=0 y=0 width=5 height=5 xoffset=0 yoffset=0 xadvance=6 page=0\n"
        "char id=66 x=zz y=0 width=5 height=5 xoffset=0 yoffset=0 xadvance=6 page=0\n"
        "char id=67 x=0 y=0 width=5 height=5 xoffset=0 yoffset=0 page=0\n"
        "char id=68 x=0 y=0 width=5 height=5 xoffset=0 yoffset=0 xadvance=6 page=1\n"
        "char id=65 x=9 y=9 width=5 height=5 xoffset=0 yoffset=0 xadvance=99 page=0\n"
        "char id=99999999 x=0 y=0 width=5 height=5 xoffset=0 yoffset=0 xadvance=6 page=0\n"
        "kerning first=65 second=oops amount=3\n"
        "garbage line without fields\n";
    // Capturing starts before the parse, since the messages are written while it runs.
    eng::LogCapture log;
    auto font = eng::BitmapFont::parse(text, "fonts/damaged.fnt");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->lineHeight(), 30);
    // Six char lines are read and five dropped: a bad number, a missing advance, an unnamed page,
    // a repeat and an impossible id. None of them makes the parse fail as a whole.
    EXPECT_EQ(font->glyphCount(), 1u) << "only the first, sound 'A' survives";
    ASSERT_NE(font->glyph(U'A'), nullptr);
    EXPECT_EQ(font->glyph(U'A')->xadvance, 6) << "a repeated char keeps the first";
    EXPECT_EQ(font->glyph(U'B'), nullptr);
    EXPECT_EQ(font->glyph(U'C'), nullptr) << "xadvance is required";
    EXPECT_EQ(font->glyph(U'D'), nullptr) << "page 1 was never named";
    EXPECT_TRUE(log.contains("line 3: page id 7 out of range"));
    EXPECT_TRUE(log.contains("line 5: bad char line"));
    EXPECT_TRUE(log.contains("line 6: bad char line"));
    EXPECT_TRUE(log.contains("line 7: char 68 on unknown page 1"));
    EXPECT_TRUE(log.contains("line 8: char 65 repeated"));
    EXPECT_TRUE(log.contains("line 9: bad char line"));
    EXPECT_TRUE(log.contains("line 10: bad kerning line"));
}

TEST(BitmapFont, RefusesFilesWithoutUsableCommonLine) {
    // A usable common line is what a font cannot do without. The malformed height ends in the
    // letter O, so it must be refused as a whole and not read as 2. The huge page count is refused
    // even though its number is well formed.
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"empty file", ""},
        {"binary BMFont", "BMF\x03\x01\x02"},
        {"no common line", "info face=\"x\"\nchar id=65 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1\n"},
        {"zero line height", "common lineHeight=0 base=0 scaleW=1 scaleH=1 pages=1\n"},
        {"malformed line height", "common lineHeight=2O base=0 pages=1\n"},
        {"absurd page count", "common lineHeight=10 base=8 pages=100000\n"},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case, so a message from an earlier one cannot satisfy the
        // check.
        eng::LogCapture log;
        EXPECT_FALSE(eng::BitmapFont::parse(c.text, "fonts/bad.fnt")) << c.name;
        EXPECT_TRUE(log.contains("fonts/bad.fnt")) << c.name << ": the refusal names the file";
    }
}

TEST(FontCache, LoadsOncePerPathAndReportsAMissingFontOnce) {
    fixture::AssetDir dir;
    dir.write("fonts/test.fnt", fixture::kFontWithQuestion);
    dir.write("fonts/broken.fnt", "not a font at all\n");
    eng::FileSystem files(dir.path, dir.path + "/save");
    eng::FontCache cache(files);

    auto first = cache.font("fonts/test.fnt");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->sourcePath(), "fonts/test.fnt");
    EXPECT_EQ(first->pages()[0], "fonts/test font_0.png");
    // Compares pointers, not contents: the second request must return the same object.
    EXPECT_EQ(cache.font("fonts/test.fnt"), first) << "shared, not read again";

    // Starts after the successful load, so the count below covers only the failures.
    eng::LogCapture log;
    EXPECT_EQ(cache.font("fonts/absent.fnt"), nullptr);
    EXPECT_EQ(cache.font("fonts/absent.fnt"), nullptr);
    EXPECT_EQ(cache.font("fonts/broken.fnt"), nullptr);
    EXPECT_EQ(cache.font("fonts/broken.fnt"), nullptr);
    // Four requests but two lines: a failed path is remembered, whether its file was absent or
    // unreadable as a font.
    EXPECT_EQ(log.lines().size(), 2u) << "one line per failing path";
    EXPECT_TRUE(log.contains("fonts/absent.fnt"));
    EXPECT_TRUE(log.contains("fonts/broken.fnt"));

    // After clear() a font that has since appeared is found.
    dir.write("fonts/absent.fnt", fixture::kFontWithoutQuestion);
    // The file exists by now, but the cache answers from its record without looking at the disk
    // again.
    EXPECT_EQ(cache.font("fonts/absent.fnt"), nullptr) << "the failure is remembered";
    cache.clear();
    // Clearing forgets failures as well as fonts, so the path is tried anew. Line height 24 shows
    // that the file just written was read.
    auto late = cache.font("fonts/absent.fnt");
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->lineHeight(), 24);
    // The cache gives up its own hold on the font, and the one kept by the caller still works.
    EXPECT_EQ(first->lineHeight(), 20) << "a held font outlives clear()";
}

}  // namespace
