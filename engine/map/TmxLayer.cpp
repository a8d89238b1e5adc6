#include "map/TmxLayer.h"

namespace eng {

TmxLayer::TmxLayer(std::string name, int width, int height, std::vector<uint32_t> gids)
    : name_(std::move(name)), width_(width), height_(height), gids_(std::move(gids)) {}

uint32_t TmxLayer::gid(int column, int row) const {
    if (column < 0 || row < 0 || column >= width_ || row >= height_) return 0;
    const size_t index = static_cast<size_t>(row) * static_cast<size_t>(width_) + static_cast<size_t>(column);
    if (index >= gids_.size()) return 0;
    // The top three bits are Tiled's horizontal, vertical and diagonal flips.
    return gids_[index] & kGidMask;
}

}  // namespace eng
