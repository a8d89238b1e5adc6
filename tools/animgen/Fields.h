#pragma once
// The named fields of one description entry, and reading one of them.

#include <map>
#include <string>

namespace animgen {

using Fields = std::map<std::string, std::string>;

// The field's value, or "" when the entry does not name it.
inline std::string field(const Fields& fields, const char* key) {
    auto it = fields.find(key);
    return it == fields.end() ? std::string() : it->second;
}

}  // namespace animgen
