/*
 * Parses JSON text by recursive descent into a tree of Json values and looks members up in it.
 * Json::parse runs a JsonParser over the text; value() picks a rule from the first character, and
 * array() and object() call it again for what they hold, one level deeper. The rules share one
 * position in the text, and a rule that succeeds leaves it just after what it read. A rule that
 * fails returns false, which its callers pass straight up, and the partly built tree is dropped.
 */
#include "anim/Json.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace eng {

class JsonParser {
public:
    explicit JsonParser(std::string_view t) : text_(t) {}

    bool document(Json& out) {
        skipSpace();
        if (!value(out, 0)) return false;
        skipSpace();
        if (pos_ != text_.size()) return fail("text after the document");
        return true;
    }
    std::string error;

private:
    // The outermost value is at depth 0, so 65 arrays inside one another parse and a 66th fails.
    // Each level costs stack frames of value() and of array() or object(), which is what the limit
    // bounds.
    static constexpr int kMaxDepth = 64;

    bool fail(const char* what) {
        // The first message is kept. Its position is the one at the moment of failure, which may
        // lie just past the offending character.
        if (error.empty()) error = std::string(what) + " at byte " + std::to_string(pos_);
        return false;
    }
    void skipSpace() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
            ++pos_;
    }
    bool literal(const char* word) {
        size_t n = std::strlen(word);
        // substr stops at the end of the text, so a word broken off there compares unequal. What
        // follows the word is left to the caller: the document truex fails in document() at byte
        // 4.
        if (text_.substr(pos_, n) != word) return fail("unknown word");
        pos_ += n;
        return true;
    }
    bool value(Json& out, int depth) {
        if (depth > kMaxDepth) return fail("nesting too deep");
        if (pos_ >= text_.size()) return fail("unexpected end");
        char c = text_[pos_];
        switch (c) {
            case '{': return object(out, depth);
            case '[': return array(out, depth);
            case '"': out.type_ = Json::Type::String; return string(out.string_);
            case 't': out.type_ = Json::Type::Bool; out.bool_ = true; return literal("true");
            case 'f': out.type_ = Json::Type::Bool; out.bool_ = false; return literal("false");
            case 'n': out.type_ = Json::Type::Null; return literal("null");
            // Whatever starts no other value ends here too, and without a digit number() refuses
            // it as a bad value.
            default: return number(out);
        }
    }
    bool number(Json& out) {
        size_t start = pos_;
        if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
        size_t digits = pos_;
        while (pos_ < text_.size() && isdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
        if (pos_ == digits) return fail("bad value");
        if (pos_ < text_.size() && text_[pos_] == '.') {
            ++pos_;
            size_t frac = pos_;
            while (pos_ < text_.size() && isdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
            if (pos_ == frac) return fail("bad number");
        }
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
            size_t exp = pos_;
            while (pos_ < text_.size() && isdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
            if (pos_ == exp) return fail("bad number");
        }
        // strtod needs a terminated string, which a view into the text is not, so the checked
        // characters are copied out.
        std::string s(text_.substr(start, pos_ - start));
        out.type_ = Json::Type::Number;
        out.number_ = std::strtod(s.c_str(), nullptr);
        return true;
    }
    // Spreads a code point over one to four bytes, with six bits in each byte after the first:
    // 0x20AC gives E2 82 AC.
    static void appendUtf8(std::string& s, unsigned cp) {
        if (cp < 0x80) s += char(cp);
        else if (cp < 0x800) { s += char(0xC0 | (cp >> 6)); s += char(0x80 | (cp & 0x3F)); }
        else if (cp < 0x10000) { s += char(0xE0 | (cp >> 12)); s += char(0x80 | ((cp >> 6) & 0x3F)); s += char(0x80 | (cp & 0x3F)); }
        else { s += char(0xF0 | (cp >> 18)); s += char(0x80 | ((cp >> 12) & 0x3F)); s += char(0x80 | ((cp >> 6) & 0x3F)); s += char(0x80 | (cp & 0x3F)); }
    }
    // Builds the value from the highest digit down: 00e9 gives 0xE9. Asking for four characters up
    // front keeps the loop inside the text.
    bool hex4(unsigned& out) {
        if (pos_ + 4 > text_.size()) return fail("bad escape");
        out = 0;
        for (int i = 0; i < 4; ++i) {
            char h = text_[pos_++];
            out <<= 4;
            if (h >= '0' && h <= '9') out |= unsigned(h - '0');
            else if (h >= 'a' && h <= 'f') out |= unsigned(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F') out |= unsigned(h - 'A' + 10);
            else return fail("bad escape");
        }
        return true;
    }
    bool string(std::string& out) {
        ++pos_;  // opening quote
        out.clear();
        while (pos_ < text_.size()) {
            char c = text_[pos_++];
            if (c == '"') return true;
            // char may be signed; without the cast, UTF-8 bytes from 0x80 up would be negative and
            // count as control characters.
            if (static_cast<unsigned char>(c) < 0x20) return fail("control character in a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash at the very end of the text leaves the loop for the unterminated string
            // failure.
            if (pos_ >= text_.size()) break;
            char e = text_[pos_++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    unsigned cp = 0;
                    if (!hex4(cp)) return false;
                    if (cp >= 0xD800 && cp <= 0xDBFF && text_.substr(pos_, 2) == "\\u") {
                        pos_ += 2;
                        unsigned lo = 0;
                        if (!hex4(lo)) return false;
                        // Each half carries ten bits above its base: D83D and DE00 give 0x10000 +
                        // (0x3D << 10) + 0x200 = 0x1F600.
                        if (lo >= 0xDC00 && lo <= 0xDFFF) cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                        else cp = 0xFFFD;
                    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
                        // A half without its partner is no character, so U+FFFD takes its place.
                        cp = 0xFFFD;
                    }
                    appendUtf8(out, cp);
                    break;
                }
                default: return fail("bad escape");
            }
        }
        return fail("unterminated string");
    }
    bool array(Json& out, int depth) {
        ++pos_;
        out.type_ = Json::Type::Array;
        skipSpace();
        if (pos_ < text_.size() && text_[pos_] == ']') {
            ++pos_;
            return true;
        }
        for (;;) {
            // After a comma a value must follow, so [1,] fails on the bracket.
            skipSpace();
            out.items_.emplace_back();
            // The element is built in place. The reference holds during the call, since the
            // recursion grows the child's own vectors and not this one.
            if (!value(out.items_.back(), depth + 1)) return false;
            skipSpace();
            if (pos_ >= text_.size()) return fail("unterminated array");
            char c = text_[pos_++];
            if (c == ']') return true;
            if (c != ',') return fail("expected ',' or ']'");
        }
    }
    bool object(Json& out, int depth) {
        ++pos_;
        out.type_ = Json::Type::Object;
        skipSpace();
        if (pos_ < text_.size() && text_[pos_] == '}') {
            ++pos_;
            return true;
        }
        for (;;) {
            skipSpace();
            if (pos_ >= text_.size() || text_[pos_] != '"') return fail("expected a key");
            std::string key;
            if (!string(key)) return false;
            skipSpace();
            if (pos_ >= text_.size() || text_[pos_] != ':') return fail("expected ':'");
            ++pos_;
            skipSpace();
            // Key and value slot are added together, since get() pairs keys_ and items_ by index.
            // A repeated key is stored again.
            out.keys_.push_back(std::move(key));
            out.items_.emplace_back();
            if (!value(out.items_.back(), depth + 1)) return false;
            skipSpace();
            if (pos_ >= text_.size()) return fail("unterminated object");
            char c = text_[pos_++];
            if (c == '}') return true;
            if (c != ',') return fail("expected ',' or '}'");
        }
    }

    // A view, not a copy: the caller's text must outlive the parser.
    std::string_view text_;
    size_t pos_ = 0;
};

std::optional<Json> Json::parse(std::string_view text, std::string* error) {
    JsonParser p(text);
    Json out;
    if (!p.document(out)) {
        if (error) *error = p.error;
        return std::nullopt;
    }
    return out;
}

const std::vector<Json>& Json::items() const {
    // Static, because a reference is returned and must outlive the call. An object gives this
    // empty list too, though its values sit in items_.
    static const std::vector<Json> kNone;
    return type_ == Type::Array ? items_ : kNone;
}

const Json* Json::get(const std::string& key) const {
    if (type_ != Type::Object) return nullptr;
    // Goes in file order, so the first of two equal keys answers. The pointer leads into this
    // value and is good no longer than it.
    for (size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == key) return &items_[i];
    return nullptr;
}

double Json::numberAt(const std::string& key, double fallback) const {
    const Json* v = get(key);
    return v ? v->number(fallback) : fallback;
}

std::string Json::stringAt(const std::string& key, const std::string& fallback) const {
    const Json* v = get(key);
    return v ? v->string(fallback) : fallback;
}

}  // namespace eng
