#include "city/NameRule.h"

NameRule::Verdict NameRule::check(std::string_view text, const std::vector<std::string>& rivals) {
    if (text.size() < kMinBytes || text.size() > kMaxBytes) return Verdict::Length;
    if (!isPrintableUtf8(text)) return Verdict::Letters;
    for (const std::string& rival : rivals)
        if (text == rival) return Verdict::Rival;
    return Verdict::Accepted;
}

bool NameRule::isPrintableUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        char32_t cp = 0, lowest = 0;
        if (lead < 0x80) {
            length = 1;
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            cp = lead & 0x1F;
            lowest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            cp = lead & 0x0F;
            lowest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            cp = lead & 0x07;
            lowest = 0x10000;
        } else {
            return false;  // a stray continuation byte or an impossible lead
        }
        if (i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (cp < lowest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;  // overlong, out of range, surrogate
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return false;
        if (isInvisibleFormat(cp)) return false;
        i += length;
    }
    return true;
}

bool NameRule::isInvisibleFormat(char32_t cp) {
    // Zero-width spaces and joiners, the direction marks, embeddings,
    // overrides and isolates, and the byte-order mark: each shows nothing
    // itself, and the direction ones reorder the letters around them, so a
    // name holding one can look like another player's name.
    return (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069) ||
           cp == 0xFEFF;
}
