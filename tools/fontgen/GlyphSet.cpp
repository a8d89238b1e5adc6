#include "GlyphSet.h"

#include <fstream>
#include <sstream>
#include <vector>

#include <pugixml.hpp>

#include "base/Log.h"

namespace fontgen {
namespace {

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return !in.bad();
}

bool isShown(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return false;  // control characters
    if (c == 0xFEFF) return false;                            // byte-order mark
    return true;
}

}  // namespace

bool decodeUtf8(std::string_view text, std::u32string& out) {
    out.clear();
    size_t i = 0;
    while (i < text.size()) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        char32_t c = 0;
        int extra = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            extra = 3;
        } else {
            return false;
        }
        if (i + static_cast<size_t>(extra) >= text.size() && extra > 0) return false;
        for (int k = 1; k <= extra; ++k) {
            unsigned char n = static_cast<unsigned char>(text[i + k]);
            if ((n & 0xC0) != 0x80) return false;
            c = (c << 6) | (n & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not text.
        static const char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
        if (c < kMin[extra] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return false;
        out.push_back(c);
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

void GlyphSet::addAscii() {
    for (char32_t c = 0x20; c <= 0x7E; ++c) points_.insert(c);
}

void GlyphSet::addVietnamese() {
    // Latin-1 letters and signs (the Vietnamese vowels with grave, acute,
    // circumflex and tilde are among them).
    for (char32_t c = 0xA0; c <= 0xFF; ++c)
        if (c != 0xAD) points_.insert(c);  // the soft hyphen draws nothing
    // Ă ă Đ đ Ĩ ĩ Ũ ũ Ơ ơ Ư ư
    for (char32_t c : {0x102, 0x103, 0x110, 0x111, 0x128, 0x129, 0x168, 0x169, 0x1A0, 0x1A1, 0x1AF, 0x1B0})
        points_.insert(c);
    // The dotted, hooked and stacked vowels: Ạ ạ ... Ỹ ỹ.
    for (char32_t c = 0x1EA0; c <= 0x1EF9; ++c) points_.insert(c);
    // Combining grave, acute, tilde, hook above and dot below, for text
    // written in decomposed form.
    for (char32_t c : {0x300, 0x301, 0x303, 0x309, 0x323}) points_.insert(c);
    // Dashes, curly quotes, bullet and ellipsis.
    for (char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026}) points_.insert(c);
}

bool GlyphSet::addUtf8(std::string_view text) {
    std::u32string decoded;
    if (!decodeUtf8(text, decoded)) return false;
    for (char32_t c : decoded)
        if (isShown(c)) points_.insert(c);
    return true;
}

bool GlyphSet::addXmlAttributes(const std::string& path) {
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_file(path.c_str());
    if (!result) {
        ENG_LOGE("fontgen: %s: cannot parse (%s at offset %lld)", path.c_str(), result.description(),
                 static_cast<long long>(result.offset));
        return false;
    }
    bool ok = true;
    // Depth-first over every element; each attribute value is shown text or
    // a number, and numbers only add digits the set holds anyway.
    std::vector<pugi::xml_node> stack{doc.document_element()};
    while (!stack.empty() && stack.back()) {
        pugi::xml_node node = stack.back();
        stack.pop_back();
        for (pugi::xml_attribute attr : node.attributes()) {
            if (!addUtf8(attr.value())) {
                ENG_LOGE("fontgen: %s: attribute %s is not valid UTF-8", path.c_str(), attr.name());
                ok = false;
            }
        }
        for (pugi::xml_node child : node.children())
            if (child.type() == pugi::node_element) stack.push_back(child);
    }
    return ok;
}

bool GlyphSet::addTextFile(const std::string& path) {
    std::string text;
    if (!readFile(path, text)) {
        ENG_LOGE("fontgen: %s: cannot read", path.c_str());
        return false;
    }
    if (!addUtf8(text)) {
        ENG_LOGE("fontgen: %s: not valid UTF-8", path.c_str());
        return false;
    }
    return true;
}

bool GlyphSet::addLiteralList(const std::string& path) {
    std::string text;
    if (!readFile(path, text)) {
        ENG_LOGE("fontgen: %s: cannot read", path.c_str());
        return false;
    }
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        if (line.rfind("# ", 0) == 0) continue;
        if (!addUtf8(line)) {
            ENG_LOGE("fontgen: %s: line %d is not valid UTF-8", path.c_str(), lineNo);
            return false;
        }
    }
    return true;
}

}  // namespace fontgen
