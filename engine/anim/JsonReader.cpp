/*
 * Parses a text with simdjson and reads typed members from the result. The look-ups go through
 * member(), which turns a wrong type or an absent key into false, so callers get a fallback
 * instead of an error code. The values point into parser_, which must therefore outlive them.
 */
#include "anim/JsonReader.h"

namespace eng {

bool JsonReader::parse(std::string_view text, Value& root, std::string* error) {
    simdjson::error_code e = parser_.parse(text.data(), text.size()).get(root);
    if (e == simdjson::SUCCESS) return true;
    if (error) *error = simdjson::error_message(e);
    return false;
}

bool JsonReader::member(const Value& object, const char* key, Value& out) {
    simdjson::dom::object o;
    if (object.get(o) != simdjson::SUCCESS) return false;
    return o.at_key(key).get(out) == simdjson::SUCCESS;
}

bool JsonReader::arrayAt(const Value& object, const char* key, Array& out) {
    Value v;
    return member(object, key, v) && v.get(out) == simdjson::SUCCESS;
}

double JsonReader::numberAt(const Value& object, const char* key, double fallback) {
    Value v;
    if (!member(object, key, v) || !v.is_number()) return fallback;
    double d = fallback;
    // get also converts integers, so 3 and 3.0 both give 3.
    return v.get(d) == simdjson::SUCCESS ? d : fallback;
}

std::string JsonReader::stringAt(const Value& object, const char* key, const std::string& fallback) {
    std::string_view s;
    // Copied, so the result outlives the parser's buffer that s points into.
    return stringMember(object, key, s) ? std::string(s) : fallback;
}

bool JsonReader::isTrue(const Value& object, const char* key) {
    Value v;
    bool b = false;
    return member(object, key, v) && v.get(b) == simdjson::SUCCESS && b;
}

bool JsonReader::stringMember(const Value& object, const char* key, std::string_view& out) {
    Value v;
    return member(object, key, v) && v.get(out) == simdjson::SUCCESS;
}

}  // namespace eng
