// Reading TMX maps: sizes, tilesets, layers by name, GIDs by (column, row)
// from the top with flip bits masked, and refusal of files we cannot read.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/FileSystem.h"
#include "base/Log.h"
#include "map/TmxMap.h"

namespace {

// Two 5×3 layers of 40×40 tiles. "Ground" row 0 is 2,3,4,5,6 and row 2 is
// 7..11; "Marks" holds a few tiles between empty cells, one of them flipped
// horizontally (0x80000005) and one flipped on all three axes (0xE0000007).
const char* kMap = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" renderorder="right-down" width="5" height="3"
     tilewidth="40" tileheight="40" infinite="0" nextlayerid="3" nextobjectid="1">
 <tileset firstgid="1" name="field" tilewidth="40" tileheight="40" tilecount="16" columns="4">
  <image source="field tiles.png" width="160" height="160"/>
 </tileset>
 <tileset firstgid="17" name="extra" tilewidth="40" tileheight="40">
  <image source="../shared/extra.png" width="80" height="40"/>
 </tileset>
 <layer id="1" name="Ground" width="5" height="3">
  <data encoding="csv">
2,3,4,5,6,
0,0,0,0,0,
7,8,9,10,11
</data>
 </layer>
 <layer id="2" name="Marks" width="5" height="3">
  <data encoding="csv">
0,2147483653,0,0,0,
0,0,17,0,0,
3758096391,0,0,0,1
</data>
 </layer>
</map>
)";

// The second argument of parse is the map's own path. It is not opened here; its folder is put in
// front of each image source, so "field tiles.png" becomes "maps/field tiles.png".
TEST(TmxMap, ReadsSizesTilesetsAndLayers) {
    const eng::TmxMap map = eng::TmxMap::parse(kMap, "maps/field.tmx");
    ASSERT_TRUE(map.loaded());
    EXPECT_EQ(map.width(), 5);
    EXPECT_EQ(map.height(), 3);
    EXPECT_EQ(map.tileWidth(), 40);
    EXPECT_EQ(map.tileHeight(), 40);
    // In pixels: 5 columns of 40 by 3 rows of 40.
    EXPECT_EQ(map.contentSize(), eng::Size(200, 120));

    ASSERT_EQ(map.tilesets().size(), 2u);
    // The first tileset has 16 tiles and so covers GIDs 1 to 16, which is why the next one starts
    // at 17.
    EXPECT_EQ(map.tilesets()[0].firstGid, 1u);
    EXPECT_EQ(map.tilesets()[0].name, "field");
    EXPECT_EQ(map.tilesets()[0].image, "maps/field tiles.png");
    EXPECT_EQ(map.tilesets()[0].imageWidth, 160);
    EXPECT_EQ(map.tilesets()[1].firstGid, 17u);
    // The folder is joined as text and ".." is not collapsed, so code that compares image paths
    // must expect this form.
    EXPECT_EQ(map.tilesets()[1].image, "maps/../shared/extra.png");

    ASSERT_EQ(map.layers().size(), 2u);
    EXPECT_EQ(map.layers()[0].name(), "Ground");
    // layer() hands out a pointer into the map's own list, so it must not be used after the map is
    // gone.
    EXPECT_EQ(map.layer("Marks"), &map.layers()[1]);
    EXPECT_EQ(map.layer("marks"), nullptr) << "names match exactly";
    EXPECT_EQ(map.layer("Place"), nullptr);
}

// Cells are stored row by row: column 4 of row 2 in a layer 5 wide is index 2 * 5 + 4 = 14, the
// last of 15 values, which is 11 in "Ground".
TEST(TmxMap, GidsByColumnAndRowFromTheTop) {
    const eng::TmxMap map = eng::TmxMap::parse(kMap, "maps/field.tmx");
    const eng::TmxLayer* ground = map.layer("Ground");
    const eng::TmxLayer* marks = map.layer("Marks");
    // Stops the test here on a missing layer, since the loop below dereferences both pointers.
    ASSERT_TRUE(ground && marks);
    EXPECT_EQ(ground->width(), 5);
    EXPECT_EQ(ground->height(), 3);
    // Flip bits sit in the top three bits of a GID: 3758096391 is 0xE0000007, and clearing
    // 0xE0000000 leaves 7. Coordinates outside the layer give 0, the same as an empty cell, so
    // callers need no range check. Column 5 of row 0 must not run on into row 1, and row 3 would
    // start at index 15, one past the end.
    const struct {
        const eng::TmxLayer* layer;
        int column, row;
        uint32_t gid;
    } cases[] = {
        {ground, 0, 0, 2},  {ground, 4, 0, 6},  {ground, 2, 1, 0},  {ground, 0, 2, 7},  {ground, 4, 2, 11},
        {marks, 1, 0, 5},   // horizontal flip masked off
        {marks, 0, 2, 7},   // all three flip bits masked off
        {marks, 2, 1, 17},  {marks, 4, 2, 1},   {marks, 3, 1, 0},
        // Outside the layer: empty.
        {ground, -1, 0, 0}, {ground, 5, 0, 0},  {ground, 0, 3, 0},  {ground, 0, -1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.layer->gid(c.column, c.row), c.gid)
            << c.layer->name() << " at (" << c.column << ", " << c.row << ")";
    }
}

TEST(TmxMap, LoadsThroughTheAssetRoot) {
    // mkdtemp overwrites the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/belq_tmx_XXXXXX";
    const std::string root = mkdtemp(tmpl);
    std::filesystem::create_directories(root + "/maps");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before load reads it.
    std::ofstream(root + "/maps/field.tmx") << kMap;
    eng::FileSystem files(root, root + "/save");

    const eng::TmxMap map = eng::TmxMap::load(files, "maps/field.tmx");
    EXPECT_TRUE(map.loaded());
    ASSERT_NE(map.layer("Ground"), nullptr);
    // Row 2 holds 7,8,9,10,11, so column 3 is 10.
    EXPECT_EQ(map.layer("Ground")->gid(3, 2), 10u);

    // Starts capturing after the good load, so the path found in the log comes from the failed
    // one.
    eng::LogCapture log;
    // A missing file is not an exception: the result is an empty map with loaded() false, and the
    // log names the path.
    const eng::TmxMap absent = eng::TmxMap::load(files, "maps/none.tmx");
    EXPECT_FALSE(absent.loaded());
    EXPECT_TRUE(absent.layers().empty());
    EXPECT_TRUE(log.contains("maps/none.tmx"));
    std::filesystem::remove_all(root);
}

TEST(TmxMap, RefusesMapsItCannotReadWithALogLine) {
    const struct {
        const char* name;
        // A std::string because the truncated case is built at run time; a const char* into that
        // temporary would dangle.
        std::string xml;
        const char* logged;
    } cases[] = {
        {"empty file", "", "not XML"},
        {"truncated XML", std::string(kMap).substr(0, 300), "not XML"},
        {"not a map", "<tileset firstgid=\"1\"/>", "no <map>"},
        {"isometric", R"(<map orientation="isometric" width="2" height="2" tilewidth="4" tileheight="4"/>)",
         "not orthogonal"},
        {"no orientation", R"(<map width="2" height="2" tilewidth="4" tileheight="4"/>)", "not orthogonal"},
        {"infinite", R"(<map orientation="orthogonal" infinite="1" width="2" height="2" tilewidth="4" tileheight="4"/>)",
         "infinite"},
        {"malformed width", R"(<map orientation="orthogonal" width="2x" height="2" tilewidth="4" tileheight="4"/>)",
         "bad map or tile size"},
        {"zero tile size", R"(<map orientation="orthogonal" width="2" height="2" tilewidth="0" tileheight="4"/>)",
         "bad map or tile size"},
        {"absurd size", R"(<map orientation="orthogonal" width="999999999" height="2" tilewidth="4" tileheight="4"/>)",
         "bad map or tile size"},
    };
    // One pass per reason for refusal. Cutting kMap at 300 characters leaves its <map> element
    // open, and "2x" shows that a number followed by other characters is refused rather than read
    // as 2.
    for (const auto& c : cases) {
        // A new capture for each case, so a message logged for an earlier case cannot satisfy this
        // one.
        eng::LogCapture log;
        const eng::TmxMap map = eng::TmxMap::parse(c.xml, "maps/bad.tmx");
        EXPECT_FALSE(map.loaded()) << c.name;
        // Several of these maps state a good width of 2, yet it must read 0: a refused map keeps
        // nothing of what was parsed before the refusal.
        EXPECT_EQ(map.width(), 0) << c.name;
        EXPECT_TRUE(map.layers().empty()) << c.name;
        EXPECT_TRUE(log.contains(c.logged)) << c.name;
        // The log must name the file as well as the reason, or a bad map could not be traced.
        EXPECT_TRUE(log.contains("maps/bad.tmx")) << c.name;
    }
}

// Damage inside a layer or tileset costs just that element, unlike a bad <map> tag, which refuses
// the whole file.
TEST(TmxMap, SkipsDamagedLayersAndKeepsTheSoundOnes) {
    // A 2x2 layer needs exactly four CSV values: "Short" has three and "Long" five. 4294967296 is
    // 2 to the power 32, one more than a 32-bit GID can hold. "Good" has a line break after a
    // comma, which is allowed, while the empty cell in "1,,3,4" is not read as 0.
    const char* xml = R"(<map orientation="orthogonal" width="2" height="2" tilewidth="40" tileheight="40">
 <tileset name="no id"/>
 <tileset firstgid="1" name="ok"/>
 <layer name="Good"><data encoding="csv">1,2,
3,4,</data></layer>
 <layer name="Base64" width="2" height="2"><data encoding="base64">AQAAAAIAAAADAAAABAAAAA==</data></layer>
 <layer name="PlainXml" width="2" height="2"><data><tile gid="1"/><tile gid="2"/><tile gid="3"/><tile gid="4"/></data></layer>
 <layer name="Short" width="2" height="2"><data encoding="csv">1,2,3</data></layer>
 <layer name="Long" width="2" height="2"><data encoding="csv">1,2,3,4,5</data></layer>
 <layer name="Word" width="2" height="2"><data encoding="csv">1,two,3,4</data></layer>
 <layer name="Negative" width="2" height="2"><data encoding="csv">1,-2,3,4</data></layer>
 <layer name="TooBig" width="2" height="2"><data encoding="csv">1,4294967296,3,4</data></layer>
 <layer name="EmptyCell" width="2" height="2"><data encoding="csv">1,,3,4</data></layer>
 <layer name="BadSize" width="-2" height="2"><data encoding="csv">1,2,3,4</data></layer>
</map>)";
    eng::LogCapture log;
    const eng::TmxMap map = eng::TmxMap::parse(xml, "maps/damaged.tmx");
    ASSERT_TRUE(map.loaded());
    ASSERT_EQ(map.layers().size(), 1u);
    const eng::TmxLayer* good = map.layer("Good");
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->width(), 2) << "a layer without a size takes the map's";
    // Index 1 * 2 + 1 = 3, the last of the four values, which lies after the line break.
    EXPECT_EQ(good->gid(1, 1), 4u);
    // The tileset without a firstgid is dropped, because its tiles could not be matched to any
    // GID.
    ASSERT_EQ(map.tilesets().size(), 1u);
    EXPECT_EQ(map.tilesets()[0].name, "ok");
    // The quotes are part of the search text, so each name has to appear in the log as a whole
    // quoted name.
    for (const char* skipped : {"\"no id\"", "\"Base64\"", "\"PlainXml\"", "\"Short\"", "\"Long\"", "\"Word\"",
                                "\"Negative\"", "\"TooBig\"", "\"EmptyCell\"", "\"BadSize\""}) {
        EXPECT_TRUE(log.contains(skipped)) << skipped << " is reported";
    }
}

}  // namespace
