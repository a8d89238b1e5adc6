#pragma once
// A tiled map read from an orthogonal TMX file with CSV layer data: the map
// size in tiles, the tile size, the tilesets and every tile layer by name,
// each holding one global tile id (GID) per cell. Headless: tileset pictures
// are only named. A plain value; whoever reads the map owns it. A file that
// is missing, not XML, not orthogonal or without a sound map size gives an
// empty map (no layers, size 0) and a log line; a damaged layer or tileset
// inside a sound map is skipped with a log line and the rest is kept.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/FileSystem.h"
#include "base/Geometry.h"
#include "map/TmxLayer.h"

namespace eng {

struct TmxTileset {
    uint32_t firstGid = 0;
    std::string name;
    int tileWidth = 0;
    int tileHeight = 0;
    // The picture's path relative to the asset root (empty when none is named).
    std::string image;
    int imageWidth = 0;
    int imageHeight = 0;
};

class TmxMap {
public:
    // An empty map.
    TmxMap() = default;
    // Reads the TMX asset at the path (relative to the asset root).
    static TmxMap load(const FileSystem& files, const std::string& assetPath);
    // Parses TMX text; sourcePath names it in log lines and gives the folder
    // tileset image paths are relative to.
    static TmxMap parse(std::string_view xml, const std::string& sourcePath);

    // Whether a map was read (false for the empty result of a failure).
    bool loaded() const { return loaded_; }
    // Map size in tiles.
    int width() const { return width_; }
    int height() const { return height_; }
    // Tile size in pixels.
    int tileWidth() const { return tileWidth_; }
    int tileHeight() const { return tileHeight_; }
    // Tiles × tile size.
    Size contentSize() const;
    // The tilesets in file order.
    const std::vector<TmxTileset>& tilesets() const { return tilesets_; }
    // The tile layers in file order.
    const std::vector<TmxLayer>& layers() const { return layers_; }
    // The first layer with that name, or null.
    const TmxLayer* layer(const std::string& name) const;

private:
    bool loaded_ = false;
    int width_ = 0;
    int height_ = 0;
    int tileWidth_ = 0;
    int tileHeight_ = 0;
    std::vector<TmxTileset> tilesets_;
    std::vector<TmxLayer> layers_;
};

}  // namespace eng
