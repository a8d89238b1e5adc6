#pragma once
// A small JSON reader for the animation descriptions: parses a whole
// document into a tree of values (null, bool, number, string, array,
// object with its keys in file order). Malformed text gives no value and a
// message naming the byte offset; nothing throws. Nesting is limited so a
// hostile file cannot exhaust the stack. Values are plain data owned by
// whoever parsed them.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class Json {
public:
    enum class Type { Null, Bool, Number, String, Array, Object };

    // Parses a document; nothing (and the reason in *error) when malformed.
    static std::optional<Json> parse(std::string_view text, std::string* error = nullptr);

    // The value's type.
    Type type() const { return type_; }
    // Whether it is an object.
    bool isObject() const { return type_ == Type::Object; }
    // Whether it is an array.
    bool isArray() const { return type_ == Type::Array; }
    // Whether it is a string.
    bool isString() const { return type_ == Type::String; }
    // Whether it is a number.
    bool isNumber() const { return type_ == Type::Number; }
    // Whether it is true or false.
    bool isBool() const { return type_ == Type::Bool; }
    // The member of an object with the key, or null (also for non-objects).
    const Json* get(const std::string& key) const;
    // The elements of an array (empty for other types).
    const std::vector<Json>& items() const;
    // The number, or the fallback for other types.
    double number(double fallback = 0) const { return type_ == Type::Number ? number_ : fallback; }
    // The string, or the fallback for other types.
    std::string string(const std::string& fallback = std::string()) const {
        return type_ == Type::String ? string_ : fallback;
    }
    // The bool, or the fallback for other types.
    bool boolean(bool fallback = false) const { return type_ == Type::Bool ? bool_ : fallback; }

    // A member's number (the fallback when absent or not a number).
    double numberAt(const std::string& key, double fallback = 0) const;
    // A member's string (the fallback when absent or not a string).
    std::string stringAt(const std::string& key, const std::string& fallback = std::string()) const;

private:
    friend class JsonParser;
    Type type_ = Type::Null;
    bool bool_ = false;
    double number_ = 0;
    std::string string_;
    std::vector<Json> items_;                           // array elements, or object values
    std::vector<std::string> keys_;                     // object keys, parallel to items_
};

}  // namespace eng
