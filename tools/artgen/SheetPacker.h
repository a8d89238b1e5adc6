#pragma once
// Places a sheet's frames into one texture with shelf packing: frames sorted
// by height, rows filled left to right, two pixels of clear space between
// frames. The texture is the smallest rectangle (up to 2048 x 2048) that
// such shelves fit, with no padding to power-of-two sides. A plain function
// object with no state; callers make one whenever they pack.

#include <string>
#include <vector>

namespace artgen {

struct Placement {
    int x = 0, y = 0;
};

struct Packing {
    int width = 0, height = 0;
    std::vector<Placement> places;  // in the order of the sizes given
};

class SheetPacker {
public:
    static constexpr int kMaxSide = 2048;
    static constexpr int kPadding = 2;

    // Packs frames of the given sizes (width, height pairs); false with a reason when they cannot fit.
    bool pack(const std::vector<std::pair<int, int>>& sizes, Packing* out, std::string* error) const;

private:
    bool tryWidth(const std::vector<std::pair<int, int>>& sizes, const std::vector<size_t>& order, int width,
                  int maxHeight, Packing* out) const;
};

}  // namespace artgen
