/*
 * Converts both pictures to one pixel format, then walks them row by row, judging each pixel by
 * its worst channel.
 */
#include "backend/ImageCompare.h"

#include <cstdio>
#include <cstdlib>

#include "backend/SdlHandles.h"

namespace eng {

std::string ImageDiff::describe() const {
    if (!sameSize) return "the pictures differ in size (or one is missing)";
    if (differing == 0) return "the pictures match";
    char line[160];
    std::snprintf(line, sizeof line, "%d pixel(s) differ; first at (%d, %d); largest delta %d",
                  differing, firstX, firstY, largestDelta);
    return line;
}

ImageDiff compareRgb(SDL_Surface* a, SDL_Surface* b, int tolerance) {
    ImageDiff diff;
    // The untouched result has sameSize false, so a missing or differently sized picture never
    // matches. A failed conversion below ends the same way.
    if (!a || !b || a->w != b->w || a->h != b->h) return diff;
    SurfacePtr ca(SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_ARGB8888, 0));
    SurfacePtr cb(SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!ca || !cb) return diff;
    diff.sameSize = true;
    for (int y = 0; y < ca->h; ++y) {
        // Rows are found through the pitch, in bytes, because a surface may pad them beyond its
        // width.
        const auto* ra = reinterpret_cast<const Uint32*>(static_cast<Uint8*>(ca->pixels) + y * ca->pitch);
        const auto* rb = reinterpret_cast<const Uint32*>(static_cast<Uint8*>(cb->pixels) + y * cb->pitch);
        for (int x = 0; x < ca->w; ++x) {
            int worst = 0;
            // These shifts pick red, green and blue; alpha sits at 24 and is left out.
            for (int shift : {16, 8, 0}) {
                int d = std::abs(int((ra[x] >> shift) & 0xFF) - int((rb[x] >> shift) & 0xFF));
                if (d > worst) worst = d;
            }
            if (worst > diff.largestDelta) diff.largestDelta = worst;
            // With tolerance 2, channel differences of 1, 3 and 0 count as one differing pixel. A
            // difference within the tolerance still raises largestDelta.
            if (worst > tolerance) {
                if (diff.differing == 0) {
                    diff.firstX = x;
                    diff.firstY = y;
                }
                ++diff.differing;
            }
        }
    }
    return diff;
}

}  // namespace eng
