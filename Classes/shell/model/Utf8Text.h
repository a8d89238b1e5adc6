#pragma once
// Cutting texts read from files to the width of the field that holds them.
// Save files and data tables are outside input: a text may be longer than
// its field, and a cut must never split a UTF-8 character.

#include <cstddef>
#include <string>
#include <string_view>

class Utf8Text {
public:
    // The longest prefix of text of at most maxBytes bytes that does not end
    // inside a multi-byte UTF-8 sequence.
    static std::string cut(std::string_view text, size_t maxBytes);
};
