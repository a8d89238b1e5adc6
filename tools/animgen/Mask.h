#pragma once
// The coverage of anti-aliased shapes over a canvas's pixel grid, built up
// shape by shape and then painted by a Canvas. Made by Canvas::mask() for one
// painted layer and dropped once painted.

#include <cstddef>
#include <vector>

namespace animgen {

// A point in drawing coordinates (origin at the canvas origin, y up).
struct Pt {
    float x = 0, y = 0;
};

// Coverage in [0,1] per pixel over the same grid as a canvas.
class Mask {
public:
    // An empty mask of the size, origin at pixel (ox, oy) counted from the bottom-left.
    Mask(int w, int h, float ox, float oy);
    // Every shape takes a growth in pixels: the same shape drawn with a
    // growth gives the outline that goes under it.
    // Adds an ellipse (centre, radii, rotation in degrees).
    void ellipse(Pt c, float rx, float ry, float rotDeg = 0, float grow = 0);
    // Adds a thick segment with round ends.
    void capsule(Pt a, Pt b, float ra, float rb, float grow = 0);
    // Adds a polygon (even-odd), sampled 4x4 per pixel.
    void polygon(const std::vector<Pt>& pts, float grow = 0);
    // Adds a rounded box (centre, half sizes, corner radius, rotation).
    void roundBox(Pt c, float hw, float hh, float radius, float rotDeg = 0, float grow = 0);
    // Adds a ring between two radii.
    void ring(Pt c, float r0, float r1, float grow = 0);
    // Removes another mask's coverage from this one.
    void subtract(const Mask& other);
    // Keeps only what another mask covers too.
    void intersect(const Mask& other);

    // Width and height in pixels.
    int w() const { return w_; }
    int h() const { return h_; }
    // Coverage of pixel (x, y) from the top-left.
    float at(int x, int y) const { return a_[static_cast<size_t>(y) * w_ + x]; }
    // Pixel (x, y) from the top-left to drawing coordinates (pixel centre).
    Pt toLocal(int x, int y) const { return {x + 0.5f - ox_, (h_ - 1 - y) + 0.5f - oy_}; }

private:
    template <class F>
    void addBy(float minx, float miny, float maxx, float maxy, F coverage);
    int w_, h_;
    float ox_, oy_;
    std::vector<float> a_;
};

}  // namespace animgen
