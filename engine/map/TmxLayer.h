#pragma once
// One tile layer of a TMX map: a name and width × height cells, row 0 at
// the top, each holding a global tile id. Owned by its TmxMap and copied
// with it.

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class TmxLayer {
public:
    // The GID bits left after Tiled's three flip bits are masked off.
    static constexpr uint32_t kGidMask = 0x1FFFFFFF;

    // A layer from its cells in row order (row 0 first).
    TmxLayer(std::string name, int width, int height, std::vector<uint32_t> gids);

    // The layer's name as written in the file.
    const std::string& name() const { return name_; }
    // Size in tiles.
    int width() const { return width_; }
    int height() const { return height_; }
    // The GID at (column, row), row 0 at the top, with the flip bits masked
    // off; 0 for an empty cell or a cell outside the layer.
    uint32_t gid(int column, int row) const;

private:
    std::string name_;
    int width_;
    int height_;
    std::vector<uint32_t> gids_;
};

}  // namespace eng
