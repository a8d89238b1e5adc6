#pragma once
// A picture being drawn by the animation generator: straight-alpha RGBA
// floats, coordinates with the origin at a chosen pixel and y pointing up.
// Shapes are built as coverage masks (Mask) and painted with a gradient over
// an outline. Owned by whoever draws one picture; copied into a sheet when done.

#include <cstdint>
#include <string>
#include <vector>

#include "Mask.h"

namespace animgen {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};

// "rrggbb" or "rrggbbaa"; black when malformed.
Color hexColor(const std::string& text);
Color mix(Color a, Color b, float t);
Color scaled(Color c, float k);  // brightness, alpha kept
Color withAlpha(Color c, float a);


class Canvas {
public:
    // A transparent canvas of the size, origin at pixel (ox, oy) from the bottom-left.
    Canvas(int w, int h, float ox, float oy);
    // A mask on the same grid.
    Mask mask() const { return Mask(w_, h_, ox_, oy_); }
    // Paints a mask with a vertical gradient (top colour at yTop, bottom
    // colour at yBottom) over its outline mask in the outline colour.
    void paint(const Mask& m, const Mask& outlineMask, Color top, Color bottom, float yTop, float yBottom,
               Color outline);
    // Paints a mask with a vertical gradient.
    void gradient(const Mask& m, Color top, Color bottom, float yTop, float yBottom);
    // Paints a mask in one colour.
    void fill(const Mask& m, Color c);
    // Adds a soft radial glow (additive-looking, drawn "over").
    void glow(Pt c, float radius, Color inner, float falloff = 2.f);
    // Draws another canvas over this one through an affine map: a point p
    // of the source (its own coordinates) lands at pos + R(rot)*(p*scale).
    void drawTransformed(const Canvas& src, Pt pos, float rotDeg, float sx, float sy, float alpha);
    // Multiplies every alpha by a factor.
    void fade(float k);
    // A copy trimmed to its visible pixels plus a margin, the origin kept
    // at the same drawing point.
    Canvas cropped(int margin) const;

    int w() const { return w_; }
    int h() const { return h_; }
    float originX() const { return ox_; }
    float originY() const { return oy_; }
    // Pixel from the top-left.
    Color& px(int x, int y) { return p_[static_cast<size_t>(y) * w_ + x]; }
    const Color& px(int x, int y) const { return p_[static_cast<size_t>(y) * w_ + x]; }
    // 8-bit RGBA, rows from the top.
    std::vector<uint8_t> rgba8() const;
    // Bilinear sample at drawing coordinates (transparent outside).
    Color sample(float x, float y) const;

private:
    void blend(int x, int y, Color c);
    int w_, h_;
    float ox_, oy_;
    std::vector<Color> p_;
};

}  // namespace animgen
