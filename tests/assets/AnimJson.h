/*
 * Reads JSON text in one recursive descent over a string, with a single read position that every
 * helper moves forward. The public entry starts the recursive value reader, which calls itself for
 * members and items and the string helper for keys and text, then checks that only whitespace is
 * left. The result is a tree of plain nodes whose tag says which field holds the data. Lookups on
 * that tree never fail: a missing member reads as null, so tests can chain them and let defaults
 * stand.
 */
#pragma once
// A small JSON reader for the asset tests: objects keep their key order,
// numbers are doubles, and a parse error gives nullopt with its offset.

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace assettest {

// Only the field that matches kind carries data; the others keep their defaults. Code that reads
// s, n or items without checking kind therefore sees an empty string, 0 or an empty list for a
// value of another type.
struct Json {
    enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
    bool b = false;
    double n = 0;
    std::string s;
    std::vector<Json> items;                          // Array
    std::vector<std::pair<std::string, Json>> fields;  // Object

    // The member of an object, or a shared null.
    const Json& operator[](const std::string& key) const {
        // A linear scan in file order, so the first of a repeated key wins. A value that is not an
        // object has no fields and falls through to the null.
        for (const auto& [k, v] : fields)
            if (k == key) return v;
        // Static, so the returned reference stays valid after the call and a chained lookup on it
        // gives the same null again.
        static const Json none;
        return none;
    }
    // Tells a member that is present but null from an absent one, which the lookup operator
    // cannot.
    bool has(const std::string& key) const {
        for (const auto& f : fields)
            if (f.first == key) return true;
        return false;
    }
    bool isNumber() const { return kind == Number; }
    bool isString() const { return kind == String; }
};

class JsonReader {
public:
    // Keeps a reference, not a copy, so the text must outlive the reader.
    explicit JsonReader(const std::string& text) : t_(text) {}
    // Good for one call per reader, because the position is not reset. Anything but whitespace
    // after the root value fails the parse.
    std::optional<Json> parse() {
        Json v;
        if (!value(v, 0)) return std::nullopt;
        ws();
        if (i_ != t_.size()) return std::nullopt;
        return v;
    }
    size_t offset() const { return i_; }

private:
    void ws() {
        while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\n' || t_[i_] == '\r' || t_[i_] == '\t')) ++i_;
    }
    // Moves the position only on a match, so the caller can try the next word at the same place.
    // Near the end of the text compare sees a shorter piece, which cannot match.
    bool lit(const char* word) {
        size_t n = std::char_traits<char>::length(word);
        if (t_.compare(i_, n, word) != 0) return false;
        i_ += n;
        return true;
    }
    // Expects the position on the opening quote and leaves it just past the closing one, appending
    // the decoded text to out. Raw control characters and unknown escapes fail.
    bool str(std::string& out) {
        if (i_ >= t_.size() || t_[i_] != '"') return false;
        ++i_;
        while (i_ < t_.size() && t_[i_] != '"') {
            char c = t_[i_++];
            if (c == '\\') {
                if (i_ >= t_.size()) return false;
                char e = t_[i_++];
                switch (e) {
                    case '"': case '\\': case '/': out += e; break;
                    case 'n': out += '\n'; break;
                    case 't': out += '\t'; break;
                    case 'r': out += '\r'; break;
                    case 'b': out += '\b'; break;
                    case 'f': out += '\f'; break;
                    case 'u': {
                        if (i_ + 4 > t_.size()) return false;
                        unsigned cp = static_cast<unsigned>(std::strtoul(t_.substr(i_, 4).c_str(), nullptr, 16));
                        i_ += 4;
                        // Writes the code as UTF-8. For example 00e9 is 0xE9, which takes two
                        // bytes: 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
                        if (cp < 0x80) out += static_cast<char>(cp);
                        else if (cp < 0x800) {
                            out += static_cast<char>(0xC0 | (cp >> 6));
                            out += static_cast<char>(0x80 | (cp & 0x3F));
                        } else {
                            out += static_cast<char>(0xE0 | (cp >> 12));
                            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                            out += static_cast<char>(0x80 | (cp & 0x3F));
                        }
                        break;
                    }
                    default: return false;
                }
            } else if (static_cast<unsigned char>(c) < 0x20) {
                return false;
            } else {
                out += c;
            }
        }
        // The loop also ends when the text runs out, which means the string was never closed.
        if (i_ >= t_.size()) return false;
        ++i_;
        return true;
    }
    // Needs a fresh node, since it appends to the lists and relies on the defaults: false leaves b
    // alone and null leaves kind alone.
    bool value(Json& v, int depth) {
        // Bounds the recursion. The root has depth 0, so a value inside 65 nested containers is
        // refused.
        if (depth > 64) return false;
        ws();
        if (i_ >= t_.size()) return false;
        char c = t_[i_];
        if (c == '{') {
            v.kind = Json::Object;
            ++i_;
            ws();
            // The empty object is handled before the loop because each pass there demands a key;
            // this is also why a comma followed by a closing brace fails.
            if (i_ < t_.size() && t_[i_] == '}') return ++i_, true;
            for (;;) {
                ws();
                std::string key;
                if (!str(key)) return false;
                ws();
                if (i_ >= t_.size() || t_[i_++] != ':') return false;
                Json member;
                if (!value(member, depth + 1)) return false;
                v.fields.emplace_back(std::move(key), std::move(member));
                ws();
                if (i_ >= t_.size()) return false;
                if (t_[i_] == ',') { ++i_; continue; }
                if (t_[i_] == '}') return ++i_, true;
                return false;
            }
        }
        if (c == '[') {
            v.kind = Json::Array;
            ++i_;
            ws();
            if (i_ < t_.size() && t_[i_] == ']') return ++i_, true;
            for (;;) {
                Json item;
                if (!value(item, depth + 1)) return false;
                v.items.push_back(std::move(item));
                ws();
                if (i_ >= t_.size()) return false;
                if (t_[i_] == ',') { ++i_; continue; }
                if (t_[i_] == ']') return ++i_, true;
                return false;
            }
        }
        if (c == '"') {
            v.kind = Json::String;
            return str(v.s);
        }
        if (lit("true")) { v.kind = Json::Bool; v.b = true; return true; }
        if (lit("false")) { v.kind = Json::Bool; return true; }
        if (lit("null")) return true;
        // The buffer ends in a null character, so strtod stops inside it. The end pointer gives
        // the length: "12.5," moves the position by 4 and leaves the comma to the caller.
        const char* begin = t_.c_str() + i_;
        char* end = nullptr;
        v.n = std::strtod(begin, &end);
        if (end == begin) return false;
        v.kind = Json::Number;
        i_ += static_cast<size_t>(end - begin);
        return true;
    }
    const std::string& t_;
    size_t i_ = 0;
};

inline std::optional<Json> parseJson(const std::string& text) { return JsonReader(text).parse(); }

}  // namespace assettest
