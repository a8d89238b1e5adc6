#pragma once
// The placement of a text in a bitmap font: which lines it breaks into, the
// content size, and one quad per visible glyph (where to cut it from its
// page picture and where to put it in the content box). It is a plain value
// computed in one call, deterministic and independent of any renderer, so a
// label node can hold one, recompute it whenever its text, font or width
// changes, and report its size at once. Units are unscaled font pixels; the
// content box has its origin at the bottom-left, y up.
//
// Rules: lines break at '\n' and, when a wrap width is given, at ASCII
// spaces (the spaces at a break are dropped; a word wider than the width is
// split between characters); '\r' is ignored. A line's width is the sum of
// xadvance plus kerning; the content is as wide as the widest line and
// lines × lineHeight high; an empty text is 0×0. A character the font lacks
// is drawn as '?' when the font has one, otherwise not at all, and is logged
// once per font and code point.

#include <string>
#include <string_view>
#include <vector>

#include "base/Geometry.h"
#include "text/BitmapFont.h"

namespace eng {

enum class TextAlign { Left, Center };

struct TextLayoutOptions {
    // Wrap width in unscaled units; 0 or less means no wrapping.
    float wrapWidth = 0;
    // Lines are left-aligned unless centred in the content width.
    TextAlign align = TextAlign::Left;
};

// One glyph to draw. source is in the page picture's pixels with the origin
// at its top-left (as in the .fnt); dest is in the content box, y up.
struct GlyphQuad {
    int page = 0;
    Rect source;
    Rect dest;
    char32_t codePoint = 0;  // the glyph drawn ('?' for a substituted one)
};

class TextLayout {
public:
    // An empty layout (0×0, no lines).
    TextLayout() = default;

    // Lays out UTF-8 text in the font.
    static TextLayout build(const BitmapFont& font, std::string_view utf8, const TextLayoutOptions& options = {});

    // The content size: widest line × (lines × lineHeight).
    Size size() const { return size_; }
    // The glyph quads, line by line, left to right.
    const std::vector<GlyphQuad>& quads() const { return quads_; }
    // The code points of each line as broken (without the dropped spaces).
    const std::vector<std::u32string>& lines() const { return lines_; }
    // The width of each line.
    const std::vector<float>& lineWidths() const { return lineWidths_; }
    // Characters of the text that the font lacks (drawn as '?' or not at all).
    int missingGlyphs() const { return missing_; }

private:
    Size size_;
    std::vector<GlyphQuad> quads_;
    std::vector<std::u32string> lines_;
    std::vector<float> lineWidths_;
    int missing_ = 0;
};

}  // namespace eng
