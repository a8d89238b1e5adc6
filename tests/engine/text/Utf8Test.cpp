// UTF-8 decoding: valid text comes through unchanged, every ill-formed part
// becomes exactly one U+FFFD and never swallows the character after it.

#include <gtest/gtest.h>

#include <string>

#include "text/Utf8.h"

namespace {

// One R in an expected string stands for one replaced part, so the number of Rs is itself under
// test.
constexpr char32_t R = eng::kReplacementChar;

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u32string expected;
};

// E0 cannot be followed by 80, so E0 80 80 gives three replacements: the lead, then two stray
// continuations. E1 BB is a good start cut short, so it gives one and the A after it survives.
// Literals such as "\x80" "B" are split because a hex escape would take the B as another digit.
TEST(Utf8, DecodesValidAndReplacesIllFormedParts) {
    const DecodeCase cases[] = {
        {"empty", "", U""},
        {"ascii", "Ab 1\n", U"Ab 1\n"},
        {"two-byte", "\xC4\x91", U"\u0111"},
        {"three-byte vietnamese", "Ng\xC6\xB0\xE1\xBB\x9Di", U"Ng\u01B0\u1EDDi"},
        {"four-byte", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"highest code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        {"stray continuation", "A\x80" "B", std::u32string{U'A', R, U'B'}},
        {"invalid lead byte", "\xFF", std::u32string{R}},
        {"overlong two-byte", "\xC0\x80", std::u32string{R, R}},
        {"overlong three-byte", "\xE0\x80\x80", std::u32string{R, R, R}},
        {"surrogate", "\xED\xA0\x80", std::u32string{R, R, R}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", std::u32string{R, R, R, R}},
        {"truncated sequence keeps next char", "\xE1\xBB" "A", std::u32string{R, U'A'}},
        {"truncated at end", "B\xF0\x9F\x98", std::u32string{U'B', R}},
        {"lead followed by lead", "\xC4\xC4\x91", std::u32string{R, U'\u0111'}},
    };
    for (const DecodeCase& c : cases) {
        // The case name is the sole clue to which row failed.
        EXPECT_EQ(eng::decodeUtf8(c.bytes), c.expected) << c.name;
    }
}

}  // namespace
