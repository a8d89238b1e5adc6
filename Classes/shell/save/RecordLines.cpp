#include "shell/save/RecordLines.h"

#include <string_view>

namespace {

constexpr std::string_view kHead = "<?xml version=\"1.0\"?>\n";
constexpr std::string_view kEmpty = "<at />\n";
constexpr std::string_view kOpen = "<at>\n";
constexpr std::string_view kClose = "</at>\n";

// What a byte may be where the quick way reads: a name's first byte, a
// name's later byte, a byte kept as it stands inside a quoted value (no
// quote, entity or tag start, and no control byte: the parser turns tabs
// and line ends into spaces). The NUL that ends a string is none of them.
enum : unsigned char { kNameStart = 1, kName = 2, kValue = 4 };

struct ByteKinds {
    unsigned char kind[256] = {};
    ByteKinds() {
        for (int c = 0; c < 256; ++c) {
            const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
            const bool digit = c >= '0' && c <= '9';
            if (letter) kind[c] |= kNameStart;
            if (letter || digit) kind[c] |= kName;
            if (c >= 0x20 && c != '"' && c != '&' && c != '<') kind[c] |= kValue;
        }
    }
};

const ByteKinds kBytes;

bool is(char c, unsigned char kind) { return kBytes.kind[static_cast<unsigned char>(c)] & kind; }

}  // namespace

bool RecordLines::split(std::string& bytes, std::vector<const char*>& pairs, std::vector<size_t>& ends) {
    const std::string_view all(bytes);
    if (all.substr(0, kHead.size()) != kHead) return false;
    size_t at = kHead.size();
    if (all.substr(at) == kEmpty) return true;
    if (all.substr(at, kOpen.size()) != kOpen) return false;
    at += kOpen.size();
    // Every scan below stops at the NUL after the last byte at the latest.
    char* p = bytes.data() + at;
    char* const end = bytes.data() + bytes.size();
    pairs.reserve(bytes.size() / 8);
    for (;;) {
        if (std::string_view(p, static_cast<size_t>(end - p)) == kClose) return true;
        if (p[0] != '\t' || p[1] != '<' || p[2] != 'a') return false;
        p += 3;
        while (!(p[0] == ' ' && p[1] == '/' && p[2] == '>' && p[3] == '\n')) {
            if (p[0] != ' ' || !is(p[1], kNameStart)) return false;
            char* name = ++p;
            while (is(*p, kName)) ++p;
            if (p[0] != '=' || p[1] != '"') return false;
            *p = 0;
            p += 2;
            char* value = p;
            while (is(*p, kValue)) ++p;
            if (*p != '"') return false;
            *p++ = 0;
            pairs.push_back(name);
            pairs.push_back(value);
        }
        p += 4;
        ends.push_back(pairs.size());
    }
}
