#pragma once
// The rules a character's new name must pass, in the order they are told
// to the player: 4 to 8 bytes of UTF-8 (a Vietnamese letter takes two or
// three of them), letters only (no control characters, no bytes that are
// not well-formed UTF-8, which neither the name font nor the save file
// should see, and none of the invisible format characters that would let
// one name pass for another), and none of the rival names, compared byte for byte (so a
// name that differs from a rival's only in letter case passes). The typed
// text stays a dynamic string until it has passed; nothing here copies it
// into a field. Stateless.

#include <string>
#include <string_view>
#include <vector>

class NameRule {
public:
    static constexpr size_t kMinBytes = 4, kMaxBytes = 8;

    enum class Verdict { Accepted, Length, Letters, Rival };

    // The first rule the text breaks, or Accepted.
    static Verdict check(std::string_view text, const std::vector<std::string>& rivals);
    // Whether the bytes are well-formed UTF-8 holding no control character
    // (U+0000..U+001F, U+007F..U+009F) and no invisible format character.
    static bool isPrintableUtf8(std::string_view text);
    // Whether the code point is a zero-width or direction format character
    // (U+200B..U+200F, U+202A..U+202E, U+2066..U+2069) or the byte-order mark U+FEFF.
    static bool isInvisibleFormat(char32_t cp);
};
