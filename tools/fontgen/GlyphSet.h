#pragma once
// The set of characters one bitmap font must hold: fixed ranges (ASCII, the
// Vietnamese alphabet) plus every character found in the game's texts. Owned
// by the font generator's main for one run; filled once, then read.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace fontgen {

class GlyphSet {
public:
    // Adds printable ASCII, U+0020 to U+007E.
    void addAscii();
    // Adds every Vietnamese letter in both cases with every tone mark, the
    // rest of Latin-1, the combining tone marks and a few typographic signs.
    void addVietnamese();
    // Adds every character of UTF-8 text; false (nothing added) when the
    // text is not valid UTF-8. Line breaks and control characters are skipped.
    bool addUtf8(std::string_view text);
    // Adds every attribute value of every element of an XML file; false with
    // a log line when the file cannot be read or parsed.
    bool addXmlAttributes(const std::string& path);
    // Adds every character of a UTF-8 text file; false with a log line when
    // it cannot be read or is not UTF-8.
    bool addTextFile(const std::string& path);
    // Adds the lines of a literal-text list ("# " lines are comments).
    bool addLiteralList(const std::string& path);
    // The collected code points, ascending.
    const std::set<char32_t>& codePoints() const { return points_; }

private:
    std::set<char32_t> points_;
};

// Decodes UTF-8 into code points; false on a malformed sequence.
bool decodeUtf8(std::string_view text, std::u32string& out);

}  // namespace fontgen
