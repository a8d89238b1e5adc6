/*
 * Checks that cutting UTF-8 text to a width drops a character whole when only part of it fits.
 */
#include <gtest/gtest.h>

#include "shell/model/Utf8Text.h"

namespace {

TEST(Utf8Text, CutsNeverSplitACharacter) {
    struct Case {
        std::string text;
        size_t width;
        std::string expected;
    };
    const std::string a2 = "\xC3\xA2";          // two bytes
    const std::string e3 = "\xE1\xBA\xBF";      // three bytes
    const std::string g4 = "\xF0\x9F\x98\x80";  // four bytes
    // Widths count bytes: at 7, two four-byte characters keep only the first, and at 3 a single
    // one leaves nothing.
    const Case cases[] = {
        {"short", 39, "short"},
        {"abcdef", 3, "abc"},
        {"ab" + a2, 3, "ab"},
        {"ab" + a2, 4, "ab" + a2},
        {"a" + e3 + "b", 3, "a"},
        {"a" + e3 + "b", 4, "a" + e3},
        {g4 + g4, 7, g4},
        {g4, 3, ""},
        {"", 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8Text::cut(c.text, c.width), c.expected) << c.text << " / " << c.width;
}

}  // namespace
