#pragma once
// One frame's pixels while the art generator draws it: premultiplied RGBA
// floats, a stack of affine transforms, a blend mode and a global alpha.
// Shapes are described by signed distance functions in local coordinates
// and drawn with one pixel of anti-aliasing. A Canvas is owned by the frame
// it draws (ArtScript keeps it until the sheet is packed and written).

#include <cstdint>
#include <functional>
#include <vector>

#include "Paint.h"

namespace artgen {

// An affine map x' = a x + c y + e, y' = b x + d y + f.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    // This map followed by the next one.
    Affine then(const Affine& next) const;
    // The inverse map (identity when this one is degenerate).
    Affine inverse() const;
    // Maps the point (x, y).
    void apply(float x, float y, float* ox, float* oy) const;
    // The mean length scale (square root of the determinant).
    float scale() const;
};

// A local-space box around a shape, used to limit the pixels visited.
struct Box {
    float x0, y0, x1, y1;
};

enum class Blend { Over, Erase, Atop, Behind };

class Canvas {
public:
    using Sdf = std::function<float(float, float)>;

    // A transparent canvas of the given size in pixels.
    Canvas(int width, int height);

    // Size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }

    // Fills (strokeWidth 0) or strokes the shape given by its distance function.
    void drawShape(const Box& bounds, const Sdf& sdf, const Paint& paint, float strokeWidth = 0);
    // Paints through a coverage mask placed with its top-left at device (dx, dy).
    void drawMask(const std::vector<float>& mask, int mw, int mh, int dx, int dy, const Paint& paint);

    // Saves the current transform.
    void push();
    // Restores the last saved transform (nothing when none is saved).
    void pop();
    // Moves the local origin.
    void translate(float x, float y);
    // Scales local units.
    void scale(float sx, float sy);
    // Turns local axes clockwise (y grows downward).
    void rotate(float degrees);
    // The map from local coordinates to pixels.
    const Affine& transform() const { return transform_; }

    // How later drawing combines with what is there.
    void setBlend(Blend b) { blend_ = b; }
    // Opacity applied to later drawing (0..1).
    void setAlpha(float a) { alpha_ = a; }

    // Filters over the whole canvas.
    // Mixes every pixel toward its grey by the amount (0..1).
    void desaturate(float amount);
    // Multiplies the colour channels (1 leaves them).
    void brighten(float factor);
    // Multiplies the alpha.
    void fade(float factor);
    // Mixes the colour toward the tint by the amount, keeping alpha.
    void tint(Rgba color, float amount);
    // Adds a blurred, offset copy of the alpha in the colour behind the picture.
    void shadow(float dx, float dy, float radius, Rgba color);
    // Keeps only what lies inside the shape (alpha times its coverage).
    void clip(const Sdf& sdf);
    // Adds fine grain: each pixel's colour varies by up to the amount.
    void grain(uint32_t seed, float amount);

    // Straight RGBA8 pixels, rows top to bottom.
    std::vector<uint8_t> toRgba8() const;
    // Copies another canvas onto this one at (x, y), scaled by s (box filtered).
    void blit(const Canvas& src, int x, int y, float s);

private:
    void blendPixel(size_t index, const Rgba& c, float coverage);

    int width_;
    int height_;
    std::vector<float> px_;  // premultiplied r, g, b, a
    Affine transform_;
    std::vector<Affine> stack_;
    Blend blend_ = Blend::Over;
    float alpha_ = 1;
};

}  // namespace artgen
