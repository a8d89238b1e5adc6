#pragma once
// The neutral draw list the SDL back end consumes: textured quads already
// placed in window pixels (origin bottom-left, y up) after every transform,
// text runs to be rendered with a TTF font into a box placed the same way,
// and clip push/pop commands with window-pixel rectangles. The scene graph's
// draw step (or an adapter over it) fills a vector of these each frame; the
// quad renderer reads it and keeps nothing. Plain values, no ownership.

#include <array>
#include <cstdint>
#include <string>

#include "base/Geometry.h"

namespace eng {

// One picture drawn as a quad. The source rectangle is in texture pixels with
// its origin at the texture's top-left corner (the way sheets name frames).
// The corners are where the picture's bottom-left, bottom-right, top-right and
// top-left end up, in window pixels with y up; any affine transform (mirror,
// rotation, per-axis scale) is already applied to them.
struct TexturedQuad {
    std::string texture;   // asset-relative picture path; empty: a flat quad of the tint
    Rect source;           // in texture pixels, y down from the top
    std::array<Vec2, 4> corners;  // bottom-left, bottom-right, top-right, top-left
    Color3B tint;          // multiplies the picture's colour
    uint8_t opacity = 255; // effective opacity, multiplies the picture's alpha
};

// One line of TTF text drawn left-aligned and vertically centred in a box.
// The corners place the box in window pixels (y up, any affine transform
// applied, same order as a quad's); the box's own size, in the units the
// point size is measured in, tells how the rendered text maps onto them.
// What does not fit is cut at the box's right edge (and equally above and
// below).
struct TextRun {
    std::string fontFile;  // asset-relative TTF file; empty: no font, nothing drawn
    int pointSize = 0;
    Color3B color;
    uint8_t opacity = 255;
    std::string text;      // UTF-8
    std::array<Vec2, 4> corners;  // bottom-left, bottom-right, top-right, top-left
    Size box;
};

enum class RenderKind { Quad, PushClip, PopClip, Text };

// One entry of the draw list: a quad, or the start or end of a clipped
// subtree. Clips nest; a pushed rectangle is intersected with the clip
// already in force.
struct RenderCommand {
    RenderKind kind = RenderKind::Quad;
    TexturedQuad quad;  // for Quad
    Rect clip;          // for PushClip, window pixels, y up
    TextRun text;       // for Text

    // A quad command.
    static RenderCommand makeQuad(TexturedQuad q) {
        RenderCommand c;
        c.kind = RenderKind::Quad;
        c.quad = std::move(q);
        return c;
    }
    // A text command.
    static RenderCommand makeText(TextRun t) {
        RenderCommand c;
        c.kind = RenderKind::Text;
        c.text = std::move(t);
        return c;
    }
    // The start of a subtree clipped to the rectangle.
    static RenderCommand pushClip(Rect r) {
        RenderCommand c;
        c.kind = RenderKind::PushClip;
        c.clip = r;
        return c;
    }
    // The end of the innermost clipped subtree.
    static RenderCommand popClip() {
        RenderCommand c;
        c.kind = RenderKind::PopClip;
        return c;
    }
};

// The four corners of an axis-aligned quad covering the rectangle (window
// pixels, y up), in the order TexturedQuad expects.
inline std::array<Vec2, 4> rectCorners(const Rect& r) {
    return {Vec2(r.minX(), r.minY()), Vec2(r.maxX(), r.minY()), Vec2(r.maxX(), r.maxY()),
            Vec2(r.minX(), r.maxY())};
}

}  // namespace eng
