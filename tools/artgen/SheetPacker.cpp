/*
 * Finds the smallest texture by trying each width up to the limit and laying out rows of frames,
 * tallest first, for each one. Only a list of indices is sorted, so every place is stored under
 * its frame's original index and callers can match places to frames by position.
 */
#include "SheetPacker.h"

#include <algorithm>
#include <numeric>

namespace artgen {

// Lays out one candidate width and gives up at the first frame that does not fit, leaving the
// places half filled. It does not set the packing's width and height; pack() does that for the
// candidate it keeps.
bool SheetPacker::tryWidth(const std::vector<std::pair<int, int>>& sizes, const std::vector<size_t>& order,
                           int width, int maxHeight, Packing* out) const {
    out->places.assign(sizes.size(), Placement{});
    int x = 0, y = 0, shelf = 0;
    for (size_t i : order) {
        auto [w, h] = sizes[i];
        if (w > width) return false;
        // At width 100, a 60x40 frame goes to (0,0) and moves x to 62. A 50x30 frame would end at
        // 112, so it opens a row at y = 42. The test on x stops an empty row from being closed.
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
    // Every width from the widest frame up: the shelves it gives and the
    // texture that just holds them. The smallest area wins, then the
    // squarer, then the narrower. SDL needs no power-of-two sides, so none are
    // padded to one.
    int widest = 0;
    for (const auto& s : sizes) widest = std::max(widest, s.first);
    bool found = false;
    Packing best, trial;
    long bestArea = 0;
    for (int w = std::max(widest, 1); w <= kMaxSide; ++w) {
        if (!tryWidth(sizes, order, w, kMaxSide, &trial)) continue;
        int usedW = 0, usedH = 0;
        for (size_t i = 0; i < sizes.size(); ++i) {
            // Measures the frames without the padding after them, so the texture can be narrower
            // than the width tried.
            usedW = std::max(usedW, trial.places[i].x + sizes[i].first);
            usedH = std::max(usedH, trial.places[i].y + sizes[i].second);
        }
        const long area = static_cast<long>(usedW) * usedH;
        const bool better = !found || area < bestArea ||
                            (area == bestArea && std::abs(usedW - usedH) < std::abs(best.width - best.height));
        if (!better) continue;
        found = true;
        bestArea = area;
        best = trial;
        best.width = usedW;
        best.height = usedH;
    }
    if (found) {
        *out = std::move(best);
        return true;
    }
    *error = "frames do not fit in one 2048 x 2048 texture";
    return false;
}

}  // namespace artgen
