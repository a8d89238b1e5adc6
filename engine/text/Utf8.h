#pragma once
// UTF-8 decoding for text shown on screen. Labels receive raw bytes from
// data tables, saves and the edit box; this turns them into code points
// without ever refusing the text: every ill-formed sequence becomes one
// U+FFFD. Stateless; callable from anywhere.

#include <string>
#include <string_view>

namespace eng {

// The replacement character drawn in place of bytes that are not UTF-8.
inline constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes UTF-8 bytes. Overlong forms, surrogates, values above U+10FFFF,
// stray continuation bytes and truncated sequences each become one U+FFFD
// per maximal ill-formed part (the Unicode recommendation), so a valid
// character after a damaged one is never swallowed.
std::u32string decodeUtf8(std::string_view bytes);

}  // namespace eng
