#include "shell/model/Utf8Text.h"

std::string Utf8Text::cut(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    size_t end = maxBytes;
    // Step back over continuation bytes (10xxxxxx) to the start of the
    // character that would be split, and drop that whole character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end));
}
