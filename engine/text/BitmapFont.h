#pragma once
// One bitmap font read from a text-form BMFont description (.fnt): line
// metrics, the page pictures' file names, the glyph rectangles and the
// kerning pairs. Parsing is headless: the page pictures are only named,
// never decoded, so sizes and layouts are known without a renderer.
// Fonts are shared through the FontCache (shared_ptr) and live as long as
// the cache or any label still holds them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace eng {

// One character of the font, in the page picture's pixels (y down, as the
// .fnt gives them).
struct BitmapGlyph {
    char32_t id = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int xoffset = 0;
    int yoffset = 0;
    int xadvance = 0;
    int page = 0;
};

class BitmapFont {
public:
    // Parses .fnt text. sourcePath names the file for log lines and gives
    // the folder that page file names are relative to. Nothing on failure
    // (no usable "common" line), with a log line; damaged char, kerning or
    // page lines are skipped with a log line each.
    static std::optional<BitmapFont> parse(std::string_view text, const std::string& sourcePath);

    // The asset path the font was read from.
    const std::string& sourcePath() const { return sourcePath_; }
    // The face named on the info line (may be empty).
    const std::string& face() const { return face_; }
    // Distance between the tops of two lines, in font pixels.
    int lineHeight() const { return lineHeight_; }
    // Distance from a line's top to its baseline.
    int base() const { return base_; }
    // The page pictures' size as declared.
    int scaleW() const { return scaleW_; }
    int scaleH() const { return scaleH_; }
    // Page picture paths, relative to the asset root, by page id (an empty
    // entry for an id the file never named).
    const std::vector<std::string>& pages() const { return pages_; }
    // The glyph for a code point, or null when the font lacks it.
    const BitmapGlyph* glyph(char32_t codePoint) const;
    // The kerning amount between two code points (0 when none is given).
    int kerning(char32_t first, char32_t second) const;
    // Number of glyphs.
    size_t glyphCount() const { return glyphs_.size(); }

    // Records that a code point was missing; true only the first time for
    // this font, so callers log each missing character once.
    bool noteMissing(char32_t codePoint) const;

private:
    static uint64_t pairKey(char32_t a, char32_t b) { return (uint64_t(a) << 32) | uint64_t(b); }

    std::string sourcePath_;
    std::string face_;
    int lineHeight_ = 0;
    int base_ = 0;
    int scaleW_ = 0;
    int scaleH_ = 0;
    std::vector<std::string> pages_;
    std::unordered_map<char32_t, BitmapGlyph> glyphs_;
    std::unordered_map<uint64_t, int> kernings_;
    // Missing-glyph bookkeeping only; it does not change what the font draws.
    mutable std::unordered_set<char32_t> reportedMissing_;
};

}  // namespace eng
