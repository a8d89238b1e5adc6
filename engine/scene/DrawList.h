#pragma once
// What one draw of the tree produces, independent of any back end: textured
// quads in draw order (texture path, source rectangle in texture pixels with
// y down, the four corners in window pixels after the full transform, tint
// and effective opacity) and clip push/pop pairs with window rectangles
// already intersected with the clip in force. An empty clip is never
// emitted: the subtree under it is skipped instead. Text runs (an edit box's
// text) carry only data, the font file, size, colour and the box they sit
// in, so headless lists need no font engine; the back end draws them. Built
// by the director on
// request (tests, screenshots) or for the renderer each frame; a value.

#include <cstdint>
#include <string>
#include <vector>

#include "base/Geometry.h"

namespace eng {

struct DrawQuad {
    std::string texture;       // texture file, asset-relative; empty for a flat mark
    Rect source;               // in texture pixels, origin top-left, y down
    Vec2 corners[4];           // bottom-left, bottom-right, top-right, top-left (window pixels)
    Color3B tint;
    uint8_t opacity = 255;
    // The axis-aligned bounds of the corners.
    Rect bounds() const;
};

// One line of TTF text, left-aligned and vertically centred in its box. The
// box is given twice: its four corners in window pixels after the full
// transform, and its size in the node's own units, which is the space the
// point size is measured in (so the back end can place the rendered text
// under any scale or mirror). Text wider than the box is cut at its right
// edge.
struct DrawText {
    std::string fontFile;      // TTF file, asset-relative (empty: no font mapped)
    int pointSize = 0;
    Color3B color;
    uint8_t opacity = 255;     // effective opacity (already dimmed for a placeholder)
    std::string text;          // UTF-8
    Vec2 corners[4];           // bottom-left, bottom-right, top-right, top-left (window pixels)
    Size box;                  // the box in the node's own units
    bool placeholder = false;  // the text is the placeholder of an empty field
};

struct DrawCommand {
    enum class Kind { Quad, PushClip, PopClip, Text };
    Kind kind = Kind::Quad;
    DrawQuad quad;   // for Quad
    Rect clip;       // for PushClip: the effective clip in window pixels
    DrawText text;   // for Text
};

class DrawList {
public:
    // Appends a quad.
    void addQuad(DrawQuad quad);
    // Appends a text run.
    void addText(DrawText text);
    // Pushes a clip intersected with the one in force; false (nothing
    // emitted or pushed) when the result is empty.
    bool pushClip(const Rect& window);
    // Pops the last pushed clip.
    void popClip();
    // Whether a clip is in force, and which.
    bool clipping(Rect* current = nullptr) const;
    // Every command in order.
    const std::vector<DrawCommand>& commands() const { return commands_; }
    // The quads in order.
    std::vector<DrawQuad> quads() const;
    // The quads whose texture and source rectangle match (for tests).
    std::vector<DrawQuad> quadsOf(const std::string& texture) const;
    // The text runs in order.
    std::vector<DrawText> texts() const;

private:
    std::vector<DrawCommand> commands_;
    std::vector<Rect> clips_;
};

}  // namespace eng
