#pragma once
// Text made safe for one-line dumps: line breaks become the two characters
// "\n" and "\r", everything else is kept byte for byte.

#include <string>

namespace eng {

// The text with '\n' and '\r' written as escapes.
inline std::string oneLine(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

}  // namespace eng
