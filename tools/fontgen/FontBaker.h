#pragma once
// Renders one bitmap font: every character of a GlyphSet drawn from a
// TrueType face with SDL2_ttf, given a fill gradient and up to two outlines,
// packed into one page picture and described in a text-form .fnt file.
// Created by the font generator's main per font and dropped after bake().

#include <cstdint>
#include <set>
#include <string>

namespace fontgen {

struct Rgb {
    uint8_t r = 255, g = 255, b = 255;
};

// How one font looks and where it goes.
struct FontStyle {
    std::string name;          // output base name
    std::string ttfPath;       // face to render from
    std::string fallbackPath;  // face for characters the first one lacks
    int lineHeight = 32;       // line height in pixels, outlines included
    Rgb fillTop, fillBottom;   // vertical fill gradient over the line
    Rgb rim;                   // inner outline
    int rimWidth = 0;
    Rgb outline;               // outer outline, outside the rim
    int outlineWidth = 0;
    int advanceExtra = 0;      // pixels added to every advance
};

class FontBaker {
public:
    // A baker for one style.
    explicit FontBaker(FontStyle style);
    // Renders the characters and writes <name>.fnt and <name>.png into the
    // directory; false with a log line when a face cannot be opened or a
    // file cannot be written. A character neither face has is left out
    // with a warning.
    bool bake(const std::set<char32_t>& codePoints, const std::string& outDir);

private:
    FontStyle style_;
};

}  // namespace fontgen
