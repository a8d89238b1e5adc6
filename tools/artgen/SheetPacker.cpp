#include "SheetPacker.h"

#include <algorithm>
#include <numeric>

namespace artgen {

bool SheetPacker::tryWidth(const std::vector<std::pair<int, int>>& sizes, const std::vector<size_t>& order,
                           int width, int maxHeight, Packing* out) const {
    out->places.assign(sizes.size(), Placement{});
    int x = 0, y = 0, shelf = 0;
    for (size_t i : order) {
        auto [w, h] = sizes[i];
        if (w > width) return false;
        if (x > 0 && x + w > width) {
            y += shelf + kPadding;
            x = 0;
            shelf = 0;
        }
        if (y + h > maxHeight) return false;
        out->places[i] = {x, y};
        x += w + kPadding;
        shelf = std::max(shelf, h);
    }
    return true;
}

bool SheetPacker::pack(const std::vector<std::pair<int, int>>& sizes, Packing* out, std::string* error) const {
    if (sizes.empty()) {
        *error = "no frames to pack";
        return false;
    }
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (sizes[a].second != sizes[b].second) return sizes[a].second > sizes[b].second;
        return sizes[a].first > sizes[b].first;
    });
    // Candidate textures, smallest area first, squarer first among equals.
    std::vector<std::pair<int, int>> candidates;
    for (int w = 16; w <= kMaxSide; w *= 2)
        for (int h = 16; h <= kMaxSide; h *= 2) candidates.emplace_back(w, h);
    std::stable_sort(candidates.begin(), candidates.end(), [](auto a, auto b) {
        long aa = static_cast<long>(a.first) * a.second, ba = static_cast<long>(b.first) * b.second;
        if (aa != ba) return aa < ba;
        int da = std::abs(a.first - a.second), db = std::abs(b.first - b.second);
        if (da != db) return da < db;
        return a.first > b.first;
    });
    for (auto [w, h] : candidates) {
        if (tryWidth(sizes, order, w, h, out)) {
            out->width = w;
            out->height = h;
            return true;
        }
    }
    *error = "frames do not fit in one 2048 x 2048 texture";
    return false;
}

}  // namespace artgen
