// The battle map: an orthogonal CSV map whose place layers give each side
// nine places, GIDs 2 to 10, laid out in the rows and columns the battle's
// targeting expects, and a tileset picture that draws nothing.

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <SDL.h>
#include <SDL_image.h>

#include <map>
#include <sstream>

#include "assets/FontAnimTestFiles.h"

using namespace assettest;

namespace {

// Counted from the top left, in the order the CSV lists its cells, so row 0 is the top row.
struct Cell {
    int column = 0, row = 0;
};

// GID by cell for a CSV layer; an empty map when the layer is missing or damaged.
std::map<int, Cell> placesOf(const pugi::xml_document& doc, const char* layer, int& width, int& height) {
    std::map<int, Cell> places;
    pugi::xml_node node = doc.child("map").find_child_by_attribute("layer", "name", layer);
    if (!node) return places;
    // Set before the data is read, so the caller gets the layer's height for its own arithmetic.
    // Both values stay as passed in when the layer is missing.
    width = node.attribute("width").as_int();
    height = node.attribute("height").as_int();
    pugi::xml_node data = node.child("data");
    if (std::string(data.attribute("encoding").value()) != "csv") return places;
    std::stringstream csv(data.text().get());
    std::string value;
    int index = 0;
    while (std::getline(csv, value, ',')) {
        // stoul skips leading white space, so the line break in front of a row's first number does
        // no harm.
        unsigned long gid = std::stoul(value) & 0x1FFFFFFFu;  // flip bits masked
        if (gid != 0) {
            EXPECT_FALSE(places.count(static_cast<int>(gid))) << layer << " holds GID " << gid << " twice";
            // The index runs along the rows: in a layer 20 cells wide, index 45 is column 5, row
            // 2.
            places[static_cast<int>(gid)] = {index % width, index / width};
        }
        ++index;
    }
    EXPECT_EQ(index, width * height) << layer << " has the wrong number of cells";
    return places;
}

}  // namespace

TEST(MapAssets, MapIsOrthogonalCsvWithOneTransparentTileset) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((builtAssets() + "/map/bgplay.tmx").c_str()));
    pugi::xml_node map = doc.child("map");
    EXPECT_STREQ(map.attribute("orientation").value(), "orthogonal");
    // Cells times cell size must fill the 800 x 480 field; with cells of 40 that is 20 by 12.
    EXPECT_EQ(map.attribute("width").as_int() * map.attribute("tilewidth").as_int(), 800);
    EXPECT_EQ(map.attribute("height").as_int() * map.attribute("tileheight").as_int(), 480);
    pugi::xml_node tileset = map.child("tileset");
    EXPECT_EQ(tileset.attribute("firstgid").as_int(), 1);
    EXPECT_GE(tileset.attribute("tilecount").as_int(), 10);
    const std::string image = builtAssets() + "/map/" + tileset.child("image").attribute("source").value();
    SDL_Surface* tiles = IMG_Load(image.c_str());
    ASSERT_TRUE(tiles) << image;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(tiles, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_TRUE(rgba);
    EXPECT_EQ(rgba->w, tileset.child("image").attribute("width").as_int());
    EXPECT_EQ(rgba->h, tileset.child("image").attribute("height").as_int());
    // Ten tiles across mean that the picture's first row alone covers GIDs 1 to 10.
    EXPECT_GE(rgba->w / tileset.attribute("tilewidth").as_int(), 10);
    int opaque = 0;
    // Rows are stepped by pitch, which may be longer than w * 4, and the + 3 picks the alpha byte
    // of RGBA32.
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x)
            opaque += static_cast<const uint8_t*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3] != 0;
    EXPECT_EQ(opaque, 0) << "the map must draw nothing over the battle background";
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(tiles);
}

TEST(MapAssets, EachPlaceLayerHoldsNinePlacesInTheGridTheBattleTargets) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((builtAssets() + "/map/bgplay.tmx").c_str()));
    struct Side {
        const char* layer;
        bool own;
    };
    std::map<int, std::pair<int, int>> ownPoints, enemyPoints;
    for (Side side : {Side{"Place1", true}, Side{"Place2", false}}) {
        SCOPED_TRACE(side.layer);
        int width = 0, height = 0;
        std::map<int, Cell> places = placesOf(doc, side.layer, width, height);
        ASSERT_EQ(places.size(), 9u);
        // With the count of nine above, this proves that the layer holds GIDs 2 to 10 and no
        // other. It also stops the test before point can throw from at.
        for (int gid = 2; gid <= 10; ++gid) ASSERT_TRUE(places.count(gid)) << "GID " << gid;
        // Where the battle puts each place: x by side, y from the bottom, 40 a cell.
        auto point = [&](int place) {
            // GID 1 stands for no place, so place 1 is GID 2 and place 9 is GID 10.
            const Cell& c = places.at(place + 1);
            // The own side is measured at the right edge of its cell, the other side at the left:
            // column 3 gives 160 or 120.
            int x = side.own ? (c.column + 1) * 40 : c.column * 40;
            // Rows count down from the top and y counts up, so the height turns them over: with 12
            // rows, row 5 gives 6 * 40 + 40 = 280.
            int y = (height - 1 - c.row) * 40 + 40;
            return std::pair<int, int>{x, y};
        };
        for (int row = 0; row < 3; ++row) {
            int first = row * 3 + 1;
            for (int k = 1; k < 3; ++k)
                EXPECT_EQ(point(first + k).second, point(first).second) << "places " << first << "-" << first + 2
                                                                        << " share a row";
            if (row > 0) {
                EXPECT_LT(point(first).second, point(first - 3).second) << "rows go down the field";
            }
        }
        for (int place = 1; place <= 9; ++place) {
            auto [x, y] = point(place);
            // Places 1, 4, 7 face the other side: nearest to the field's middle in their row.
            int front = (place - 1) / 3 * 3 + 1;
            // front is the first place of the row, found by integer division: place 5 gives 4 / 3
            // * 3 + 1 = 4.
            if (place != front) {
                if (side.own) {
                    EXPECT_LT(x, point(front).first) << "place " << place;
                } else {
                    EXPECT_GT(x, point(front).first) << "place " << place;
                }
            }
            EXPECT_TRUE(x >= 40 && x <= 760) << "place " << place << " off the field";
            // As y is a multiple of 40, this limit and the next leave 120 to 280.
            EXPECT_GE(y, 110) << "place " << place << " reaches into the command bar";
            EXPECT_LE(y + 120, 410) << "place " << place << ": its HP bar reaches the turn bar";
            (side.own ? ownPoints : enemyPoints)[place] = {x, y};
        }
    }
    // Units are 80 x 80: no two places of the field overlap, and the sides do not cross.
    std::vector<std::pair<int, int>> all;
    for (auto& [p, xy] : ownPoints) all.push_back(xy);
    for (auto& [p, xy] : enemyPoints) all.push_back(xy);
    // Two squares are clear of each other when either axis differs by at least 80, so touching
    // edges pass. Starting j at i + 1 compares each pair once.
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j)
            EXPECT_TRUE(std::abs(all[i].first - all[j].first) >= 80 || std::abs(all[i].second - all[j].second) >= 80)
                << "places at (" << all[i].first << "," << all[i].second << ") and (" << all[j].first << ","
                << all[j].second << ") overlap";
    // Stricter than the pair test: an own place must lie left of each enemy place, even one in
    // another row.
    for (auto& [p, own] : ownPoints)
        for (auto& [q, enemy] : enemyPoints) EXPECT_LT(own.first, enemy.first);
}
