// Label nodes: size straight after a text change, wrapping, anchors, the
// glyph quads they hand the renderer, and the harness queries.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/text/FontFixture.h"
#include "harness/Harness.h"
#include "scene/DrawList.h"
#include "scene/Label.h"

using eng::Harness;
using eng::Label;
using eng::Rect;
using eng::Size;
using eng::Vec2;

namespace {

// Only the font description is written to disk by LabelWorld. The page path serves as the texture
// name by which quadsOf() picks out the glyph quads.
const char* kFont = "fonts/test.fnt";
const char* kPage = "fonts/test font_0.png";

// The folders are made first because an ofstream does not create them. Binary mode keeps line
// endings as given, and the temporary stream closes at the end of its statement, so the file is
// complete on return.
void writeAsset(Harness& h, const std::string& rel, const std::string& text) {
    std::string path = h.files().assetPath(rel);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

struct LabelWorld {
    Harness h;
    // The font has to exist before a test creates its first label, since a missing one gives a
    // label with no size.
    LabelWorld() { writeAsset(h, kFont, fixture::kFontWithQuestion); }
    // A wrap of 0 means no wrapping, so lines break only at newlines.
    eng::RefPtr<Label> add(const std::string& text, float wrap = 0) {
        auto l = Label::create(text, kFont, wrap);
        h.scene()->addChild(l);
        return l;
    }
};

struct SizeCase {
    const char* text;
    float wrap;
    Size size;
};

// "AV" is 10 + 11 − 2 = 19 wide. "A B A" is 10 + 5 + 12 + 5 + 10 = 42; at wrap 30 the first line
// "A B" takes 27 and the space at the break adds nothing. At wrap 20 even "A B" is too wide, so
// the widest line is B with 12. "BBBB" at 30 fits two letters per line, 24.
TEST(Label, SizeFollowsEveryTextChangeAtOnce) {
    // Advances: A 10, B 12, V 11, space 5; kerning A→V −2; line height 20.
    const SizeCase cases[] = {
        {"", 0, {0, 0}},
        {"A", 0, {10, 20}},
        {"AV", 0, {19, 20}},
        {"A\nBB", 0, {24, 40}},
        {"A B A", 0, {42, 20}},
        {"A B A", 30, {27, 40}},   // "A B" | "A"
        {"A B A", 20, {12, 60}},   // each word alone
        {"BBBB", 30, {24, 40}},    // a long word breaks between characters
    };
    LabelWorld w;
    auto label = w.add("BVA");
    for (const auto& c : cases) {
        label->setWidth(c.wrap);
        label->setString(c.text);
        // Read with no frame run in between, as callers may place things by the size right after
        // setting the text.
        EXPECT_EQ(label->contentSize(), c.size) << '"' << c.text << "\" wrap " << c.wrap;
    }
}

TEST(Label, ScaleDoesNotChangeTheSizeAndATextChangeKeepsTheCentre) {
    LabelWorld w;
    auto label = w.add("A");
    label->setPosition(300, 200);
    label->setScale(2);
    label->setString("AVAB");
    EXPECT_EQ(label->contentSize(), Size(40, 20));  // 10 + 11 − 2 + 10 − 1 + 12
    EXPECT_EQ(label->position(), Vec2(300, 200));
    Rect box = label->worldBox();
    // The default anchor is the centre, so the box grows evenly to both sides: 40 × scale 2 = 80
    // wide, from x 260 to 340.
    EXPECT_FLOAT_EQ(box.minX() + box.size.width / 2, 300);
    EXPECT_FLOAT_EQ(box.minY() + box.size.height / 2, 200);
    EXPECT_FLOAT_EQ(box.size.width, 80);
}

TEST(Label, AnchorTopLeftPutsTheCornerOnThePosition) {
    LabelWorld w;
    auto label = w.add("A\nBB");
    // Anchor y 1 is the top edge. Two lines of 20 reach from 360 down to 320, and a third line
    // moves only the bottom, to 300.
    label->setAnchorPoint({0, 1});
    label->setPosition(20, 360);
    Rect box = label->worldBox();
    EXPECT_FLOAT_EQ(box.minX(), 20);
    EXPECT_FLOAT_EQ(box.maxY(), 360);
    EXPECT_FLOAT_EQ(box.minY(), 320);
    // A longer text grows downward and to the right from the same corner.
    label->setString("A\nBB\nAB");
    box = label->worldBox();
    EXPECT_FLOAT_EQ(box.maxY(), 360);
    EXPECT_FLOAT_EQ(box.minY(), 300);
}

TEST(Label, GlyphQuadsFollowTheLayoutUnderAMirroredScaledParent) {
    LabelWorld w;
    auto parent = eng::Node::create();
    parent->setPosition(400, 240);
    // The negative x scale swaps left and right on screen, but each corner keeps its role in the
    // glyph. That is why bottom-left ends up at x 378, to the right of bottom-right at 360.
    parent->setScale(-2, 0.5f);
    w.h.scene()->addChild(parent);
    auto label = Label::create("AB", kFont);
    label->setAnchorPoint({0, 0});
    label->setPosition(10, 20);
    label->setColor({255, 0, 0});
    label->setOpacity(128);
    parent->addChild(label);

    auto quads = w.h.director().buildDrawList().quadsOf(kPage);
    ASSERT_EQ(quads.size(), 2u);
    // 'A': source (0,0) 9×14, placed at pen 0 + xoffset 1, top 20 − yoffset 2 − height 14 = 4.
    // Parent maps (x, y) to (400 − 2·(10 + x), 240 + 0.5·(20 + y)).
    const auto& a = quads[0];
    EXPECT_EQ(a.source, Rect(0, 0, 9, 14));
    EXPECT_EQ(a.corners[0], Vec2(378, 252));  // bottom-left (1, 4)
    EXPECT_EQ(a.corners[1], Vec2(360, 252));  // bottom-right (10, 4)
    EXPECT_EQ(a.corners[2], Vec2(360, 259));  // top-right (10, 18)
    EXPECT_EQ(a.corners[3], Vec2(378, 259));
    EXPECT_EQ(a.tint, eng::Color3B(255, 0, 0));
    EXPECT_EQ(a.opacity, 128);
    // 'B' starts at pen 10 with xoffset 0.
    const auto& b = quads[1];
    EXPECT_EQ(b.source, Rect(10, 0, 11, 14));
    // By the same mapping, x 10 gives 400 − 2·20 = 360, where 'A' ends, and the right edge at 21
    // gives 400 − 2·31 = 338.
    EXPECT_EQ(b.corners[0], Vec2(360, 252));
    EXPECT_EQ(b.corners[2], Vec2(338, 259));  // top-right (21, 18)
}

TEST(Label, CentredLinesAndMissingGlyphsAsTheLayoutPlacesThem) {
    LabelWorld w;
    auto label = Label::create("A\nB\xE2\x82\xAC", kFont, 0, eng::TextAlign::Center);  // "B€": € is not in the font
    label->setAnchorPoint({0, 0});
    w.h.scene()->addChild(label);
    EXPECT_EQ(label->contentSize(), Size(20, 40));  // B 12 + '?' 8
    auto quads = w.h.director().buildDrawList().quadsOf(kPage);
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_FLOAT_EQ(quads[0].corners[0].x, 6);  // (20 − 10) / 2 + xoffset 1
    EXPECT_FLOAT_EQ(quads[0].corners[0].y, 24);  // second line from the top: 40 − 2 − 14
    EXPECT_EQ(quads[2].source, Rect(34, 0, 7, 14)) << "the '?' glyph stands in";
}

TEST(Label, HarnessReportsTextAndSize) {
    LabelWorld w;
    auto label = w.add("Đi", 0);
    label->setTag(7);
    label->setString("AB");
    auto info = w.h.info(w.h.find("7"));
    EXPECT_EQ(info.type, "Label");
    EXPECT_EQ(info.text, "AB");
    EXPECT_EQ(info.size, Size(22, 20));
    EXPECT_NE(w.h.dump().find("text=\"AB\""), std::string::npos);
    // A text of several lines still dumps as one line per node.
    label->setString("A\nB");
    std::string dump = w.h.dump();
    // The newline is written as a backslash and an n, which keeps the dump readable line by line.
    EXPECT_NE(dump.find("text=\"A\\nB\""), std::string::npos) << dump;
    EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 2) << "the scene and the label";
}

TEST(Label, AMissingFontGivesALabelThatShowsNothing) {
    // A bare harness is enough, since this test wants no font file at all.
    Harness h;
    auto label = Label::create("AB", "fonts/absent.fnt");
    ASSERT_TRUE(label);
    h.scene()->addChild(label);
    // A second label asks for the same absent font, so the failure has to be remembered to keep
    // the log at one line.
    auto again = Label::create("B", "fonts/absent.fnt");
    h.scene()->addChild(again);
    // The string is kept even though there are no glyphs to measure or draw it with.
    EXPECT_EQ(label->getString(), "AB");
    EXPECT_EQ(label->contentSize(), Size(0, 0));
    EXPECT_TRUE(h.director().buildDrawList().quads().empty());
    EXPECT_EQ(h.loggedCount("fonts/absent.fnt"), 1) << "one line per font, not per label";
}

}  // namespace
