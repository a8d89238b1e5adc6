#pragma once
// Reads the animation descriptions' JSON with simdjson: one parse of the
// whole text into simdjson's own flat tape (no tree of small allocations,
// numbers read exactly without strtod), then typed look-ups of members with
// a fallback for an absent member or one of another type. Where an object
// names a key twice, the first one counts. Malformed text (including text
// that is not valid UTF-8) gives no document and simdjson's reason. Owned
// by whoever reads one description; the values it hands out stay valid
// until its next parse or its end.

#include <simdjson.h>

#include <string>
#include <string_view>

namespace eng {

class JsonReader {
public:
    using Value = simdjson::dom::element;
    using Array = simdjson::dom::array;

    // Parses a document into root; false (and the reason in *error) when malformed.
    bool parse(std::string_view text, Value& root, std::string* error = nullptr);

    // Whether the value is an object.
    static bool isObject(const Value& v) { return v.type() == simdjson::dom::element_type::OBJECT; }
    // The member of an object with the key; false when absent (or v is no object).
    static bool member(const Value& object, const char* key, Value& out);
    // A member that is an array; false when absent or of another type.
    static bool arrayAt(const Value& object, const char* key, Array& out);
    // A member's number (the fallback when absent or not a number).
    static double numberAt(const Value& object, const char* key, double fallback = 0);
    // A member's string (the fallback when absent or not a string).
    static std::string stringAt(const Value& object, const char* key, const std::string& fallback = std::string());
    // Whether a member is the literal true (false when absent or of another type).
    static bool isTrue(const Value& object, const char* key);
    // Whether a member is a string, and which.
    static bool stringMember(const Value& object, const char* key, std::string_view& out);

private:
    simdjson::dom::parser parser_;
};

}  // namespace eng
