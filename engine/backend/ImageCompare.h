#pragma once
// Compares two pictures for golden tests: RGB only (alpha is ignored), each
// channel allowed to differ by a small tolerance, so a golden survives
// rounding differences but not a changed pixel. Stateless functions over
// surfaces the caller owns.

#include <SDL.h>

#include <string>

namespace eng {

// The outcome of a comparison.
struct ImageDiff {
    bool sameSize = false;
    int differing = 0;     // pixels with some channel beyond the tolerance
    int firstX = -1;       // first differing pixel in reading order (SDL rows)
    int firstY = -1;
    int largestDelta = 0;  // the largest channel difference seen
    // Whether the pictures match within the tolerance.
    bool matches() const { return sameSize && differing == 0; }
    // A one-line account for a failing test.
    std::string describe() const;
};

// Compares the RGB channels of two surfaces of any format.
ImageDiff compareRgb(SDL_Surface* a, SDL_Surface* b, int tolerance);

}  // namespace eng
