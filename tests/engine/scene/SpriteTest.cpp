// Sprite sheets, sprites, missing frames and nine-slices.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/TestNodes.h"
#include "harness/Harness.h"
#include "scene/NineSliceSprite.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrameCache.h"

using enginetest::sheetText;
using eng::Harness;
using eng::Rect;
using eng::Size;
using eng::Sprite;
using eng::Vec2;

namespace {

// The folders must exist first, because opening an output stream does not create them. The stream
// is a temporary, so the file is flushed and closed when the statement ends and can be read
// straight away.
void writeAsset(Harness& h, const std::string& rel, const std::string& text) {
    std::string path = h.files().assetPath(rel);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

// Goes through a real file, unlike the tests below that pass the sheet's text directly. Frames are
// then found by their bare names, without the sheet's path.
TEST(SpriteFrameCache, LoadsASheetByItsAssetPath) {
    Harness h;
    writeAsset(h, "component/form2.plist",
               sheetText("form2.png", {{"btsmall.png", 10, 20, 60, 30}, {"mvtxt.png", 0, 100, 273, 43}}));
    auto& cache = h.director().frameCache();
    ASSERT_TRUE(cache.addSheet("component/form2.plist"));
    auto f = cache.frame("btsmall.png");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->texture(), "component/form2.png") << "relative to the sheet's folder";
    EXPECT_EQ(f->rect(), Rect(10, 20, 60, 30));
    EXPECT_EQ(f->textureSize(), Size(1024, 512));
    EXPECT_TRUE(cache.frame("mvtxt.png"));
    EXPECT_FALSE(cache.frame("nothing.png"));
}

// Frame names share one space across sheets. When shared.png arrives a second time the first entry
// stays, yet the rest of the later sheet, here tile.png, is still registered.
TEST(SpriteFrameCache, DuplicatesKeepTheFirstAndRemovalDropsOnlyOwnNames) {
    Harness h;
    auto& cache = h.director().frameCache();
    ASSERT_TRUE(cache.addSheetFromText("logo/logo.plist", sheetText("logo.png", {{"logo.png", 0, 0, 100, 50}, {"shared.png", 0, 50, 8, 8}})));
    ASSERT_TRUE(cache.addSheetFromText("map/mapplay1.plist", sheetText("mapplay1.png", {{"shared.png", 1, 1, 9, 9}, {"tile.png", 0, 0, 32, 32}})));
    EXPECT_TRUE(h.logged("shared.png is already registered"));
    EXPECT_EQ(cache.frame("shared.png")->texture(), "logo/logo.png");
    // The same sheet again changes nothing.
    ASSERT_TRUE(cache.addSheetFromText("logo/logo.plist", sheetText("other.png", {{"logo.png", 5, 5, 5, 5}})));
    EXPECT_EQ(cache.frame("logo.png")->rect(), Rect(0, 0, 100, 50));

    // Removal must go by which sheet registered a name, not by which names the sheet lists. The
    // map sheet lists shared.png too, but deleting it here would take the logo sheet's frame away.
    cache.removeSheet("map/mapplay1.plist");
    EXPECT_FALSE(cache.frame("tile.png"));
    EXPECT_TRUE(cache.frame("shared.png")) << "the name belongs to the logo sheet";
    cache.removeSheet("logo/logo.plist");
    EXPECT_TRUE(cache.names().empty());
}

// Separates two degrees of damage. A sheet with no usable structure or texture is refused as a
// whole, while an unreadable rectangle costs only its own frame and the sheet still loads, here
// with no names left.
TEST(SpriteFrameCache, DamagedSheetsAreRefusedOrSkippedWithALogLine) {
    struct Case {
        const char* what;
        std::string text;
        bool loads;
        size_t names;
        const char* logged;
    };
    const std::string good = sheetText("t.png", {{"a.png", 0, 0, 4, 4}});
    std::string badRect = good;
    // The 13 is the length of the searched rectangle text, so exactly that text is swapped. The
    // search text and the length have to change together, here and in the variants below.
    badRect.replace(badRect.find("{{0,0},{4,4}}"), 13, "{{0,0},{4}}");
    std::string junk = good;
    junk.replace(junk.find("{{0,0},{4,4}}"), 13, "{{0,0},{4,4}}x");
    std::string negative = good;
    negative.replace(negative.find("{{0,0},{4,4}}"), 13, "{{0,0},{-4,4}}");
    std::string spaced = good;
    // Not damage but the loosest spelling that must still be read: blanks around every part, a
    // plus sign, a fraction and an exponent. It gives the rectangle (1, 0.5, 4, 4) checked at the
    // end.
    spaced.replace(spaced.find("{{0,0},{4,4}}"), 13, " { {+1 , 0.5} ,{ 4,4e0 } }\t");
    std::string noNumber = good;
    noNumber.replace(noNumber.find("{{0,0},{4,4}}"), 13, "{{,0},{4,4}}");
    std::string noTexture = good;
    noTexture.replace(noTexture.find("t.png"), 5, "");
    const Case cases[] = {
        {"not XML", "<plist><dict>", false, 0, "not XML"},
        {"no frames", "<plist><dict><key>metadata</key><dict/></dict></plist>", false, 0, "no frames"},
        {"no texture name", noTexture, false, 0, "no texture"},
        {"unreadable rectangle", badRect, true, 0, "no readable rectangle"},
        {"trailing junk in a rectangle", junk, true, 0, "no readable rectangle"},
        {"negative size", negative, true, 0, "no readable rectangle"},
        {"a number missing", noNumber, true, 0, "no readable rectangle"},
        {"well formed", good, true, 1, ""},
        {"spaced, signed and fractional", spaced, true, 1, ""},
    };
    for (const Case& c : cases) {
        // A new harness for each row keeps the names and log lines of one case from satisfying the
        // checks of the next.
        Harness h;
        EXPECT_EQ(h.director().frameCache().addSheetFromText("s.plist", c.text), c.loads) << c.what;
        EXPECT_EQ(h.director().frameCache().names().size(), c.names) << c.what;
        if (*c.logged) {
            EXPECT_TRUE(h.logged(c.logged)) << c.what;
        }
    }
    Harness h;
    ASSERT_TRUE(h.director().frameCache().addSheetFromText("spaced.plist", spaced));
    EXPECT_EQ(h.director().frameCache().frame("a.png")->rect(), Rect(1, 0.5f, 4, 4));
    EXPECT_FALSE(h.director().frameCache().addSheet("missing/sheet.plist"));
    EXPECT_TRUE(h.logged("file not found"));
}

// A sprite has to keep what it needs from its frame, since the cache entry is gone before the
// first draw. The sprite is centred on (100, 50) and measures 200 by 100, so its box starts at (0,
// 0).
TEST(Sprite, PicturesOutliveTheRemovalOfTheirSheet) {
    Harness h;
    auto& cache = h.director().frameCache();
    cache.addSheetFromText("map/mapplay1.plist", sheetText("mapplay1.png", {{"ground.png", 0, 0, 200, 100}}));
    auto s = Sprite::create("ground.png");
    s->setPosition(100, 50);
    h.scene()->addChild(s);
    cache.removeSheet("map/mapplay1.plist");  // the battle is still attached
    auto quads = h.director().buildDrawList().quads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].texture, "map/mapplay1.png");
    EXPECT_EQ(quads[0].bounds(), Rect(0, 0, 200, 100));
    EXPECT_EQ(quads[0].source, Rect(0, 0, 200, 100));
}

// Swapping changes the frame name, the content size and the source rectangle, and nothing else.
// The children at z -1 and 1 are there to show that they survive and still draw on either side of
// the sprite, which makes its own quad the second of three.
TEST(Sprite, SwappingTheFrameKeepsPlacementAndChildren) {
    Harness h;
    h.director().frameCache().addSheetFromText("c.plist", sheetText("c.png", {{"a.png", 0, 0, 20, 10}, {"b.png", 20, 0, 40, 30}}));
    auto s = Sprite::create("a.png");
    s->setPosition(5, 6);
    s->setScale(2);
    h.scene()->addChild(s, 7, 3);
    s->addChild(Sprite::create("a.png"), -1);
    s->addChild(Sprite::create("a.png"), 1);
    ASSERT_TRUE(s->setSpriteFrame("b.png"));
    EXPECT_EQ(s->contentSize(), Size(40, 30));
    EXPECT_EQ(s->position(), Vec2(5, 6));
    EXPECT_EQ(s->scale(), 2);
    EXPECT_EQ(s->zOrder(), 7);
    EXPECT_EQ(s->children().size(), 2u);
    EXPECT_EQ(s->frameName(), "b.png");
    auto quads = h.director().buildDrawList().quads();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[1].source, Rect(20, 0, 40, 30)) << "own picture between the children";

    // A failed swap must leave no half-changed state, so both the name and the size are checked
    // against the values from b.png.
    EXPECT_FALSE(s->setSpriteFrame("mvitem7.png"));
    EXPECT_EQ(s->frameName(), "b.png") << "an unknown name keeps the old frame";
    EXPECT_EQ(s->contentSize(), Size(40, 30));
    EXPECT_TRUE(h.logged("mvitem7.png"));
}

// A missing picture still yields a usable sprite that remembers the name it asked for. Two sprites
// ask for the same name but one log line is expected, so a name used every frame cannot flood the
// log.
TEST(Sprite, UnknownNameGivesAnEmptyPlaceholderLoggedOnce) {
    Harness h;
    EXPECT_FALSE(h.director().missingFrameMarks()) << "the harness draws the same in every build type";
    auto a = Sprite::create("ghost.png");
    auto b = Sprite::create("ghost.png");
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->isMissingFrame());
    EXPECT_EQ(a->contentSize(), Size(0, 0));
    EXPECT_EQ(a->frameName(), "ghost.png");
    EXPECT_EQ(h.loggedCount("ghost.png not found"), 1);
    h.scene()->addChild(a);
    EXPECT_TRUE(h.director().buildDrawList().quads().empty());
    // The setting is read when the draw list is built, so it affects a sprite created earlier. The
    // mark is an untextured magenta quad, drawn even though the sprite's size is 0 by 0.
    h.director().setMissingFrameMarks(true);
    auto q = h.director().buildDrawList().quads();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].tint, eng::Color3B(255, 0, 255));
    EXPECT_TRUE(q[0].texture.empty());
}

// Mirroring, rotation, a scaled parent and an offset are combined so that applying them in the
// wrong order moves the corners. The sprite's centre is at 100 + 2 * 10 = 120 across and 100 up.
TEST(Sprite, QuadCornersCarryTheFullTransform) {
    Harness h;
    h.director().frameCache().addSheetFromText("c.plist", sheetText("c.png", {{"u.png", 0, 0, 40, 20}}));
    auto parent = eng::Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2);
    h.scene()->addChild(parent);
    auto s = Sprite::create("u.png");  // anchor at its centre
    s->setRotation(90);
    s->setScale(-1, 1);  // mirrored
    s->setPosition(10, 0);
    s->setOpacity(200);
    s->setColor({9, 8, 7});
    parent->addChild(s);
    auto q = h.director().buildDrawList().quads();
    ASSERT_EQ(q.size(), 1u);
    // Local (x, y) about the centre: mirror to (-x, y), turn clockwise to (y, -x), double, move to (120, 100).
    const Vec2 expected[4] = {{100, 60}, {100, 140}, {140, 140}, {140, 60}};
    // Corners run bottom-left, bottom-right, top-right, top-left in the sprite's own space, before
    // mirroring. The first, (-20, -10), becomes (20, -10), then (-10, -20), then (-20, -40), and
    // lands at (100, 60).
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(q[0].corners[i].x, expected[i].x, 1e-3) << i;
        EXPECT_NEAR(q[0].corners[i].y, expected[i].y, 1e-3) << i;
    }
    EXPECT_EQ(q[0].opacity, 200);
    EXPECT_EQ(q[0].tint, eng::Color3B(9, 8, 7));
}

// With no frame to supply a size, the one set by hand stands. The box is centred on the position:
// 400 - 215 = 185 and 240 - 177.5 = 62.5. It takes part in layout but adds nothing to the draw
// list.
TEST(Sprite, PictureLessSpriteTakesAHandSetSize) {
    Harness h;
    auto s = Sprite::create();
    s->setContentSize({430, 355});
    s->setPosition(400, 240);
    h.scene()->addChild(s);
    EXPECT_EQ(s->worldBox(), Rect(185, 62.5f, 430, 355));
    EXPECT_TRUE(h.director().buildDrawList().quads().empty());
}

// The nine quads come row by row from the top left, so 0, 4 and 8 are the first corner, the centre
// and the last corner. Source rectangles count y downwards in the texture while bounds count it
// upwards, which is why the top row has source y 200 but starts at 43 - 10 = 33.
TEST(NineSliceSprite, StretchesEdgesAndCentreKeepingCorners) {
    Harness h;
    h.director().frameCache().addSheetFromText("c.plist", sheetText("c.png", {{"mvtxt.png", 100, 200, 30, 30}}));
    auto box = eng::NineSliceSprite::create("mvtxt.png");
    box->setContentSize({273, 43});
    box->setAnchorPoint({0, 0});
    h.scene()->addChild(box);
    EXPECT_EQ(box->centre(), Rect(10, 10, 10, 10)) << "a third of each side";
    auto quads = h.director().buildDrawList().quads();
    ASSERT_EQ(quads.size(), 9u);
    // Top-left corner: the frame's top-left 10×10 at the box's top-left.
    EXPECT_EQ(quads[0].source, Rect(100, 200, 10, 10));
    EXPECT_EQ(quads[0].bounds(), Rect(0, 33, 10, 10));
    // Centre: stretched both ways.
    EXPECT_EQ(quads[4].source, Rect(110, 210, 10, 10));
    // The corners keep their 10 units on each side, so the centre takes what is left: 273 - 20 =
    // 253 wide and 43 - 20 = 23 high.
    EXPECT_EQ(quads[4].bounds(), Rect(10, 10, 253, 23));
    // Bottom-right corner.
    EXPECT_EQ(quads[8].source, Rect(120, 220, 10, 10));
    EXPECT_EQ(quads[8].bounds(), Rect(263, 0, 10, 10));
    // The area sum catches gaps and overlaps in the six pieces that are not checked one by one.
    float area = 0;
    for (const auto& q : quads) area += q.bounds().size.width * q.bounds().size.height;
    EXPECT_FLOAT_EQ(area, 273 * 43) << "the pieces tile the box";
}

// Neither side divides by three, so the outer cuts are rounded down and the middle takes the rest.
// For 64 that is 21, 22 and 21, and for 43 it is 14, 15 and 14.
TEST(NineSliceSprite, ItsDefaultCutsFallOnWholePixels) {
    // A cut inside a pixel leaves a seam between the stretched pieces.
    Harness h;
    h.director().frameCache().addSheetFromText("c.plist", sheetText("c.png", {{"mvtxt.png", 0, 0, 64, 43}}));
    auto box = eng::NineSliceSprite::create("mvtxt.png");
    EXPECT_EQ(box->centre(), Rect(21, 14, 22, 15));
}

}  // namespace
