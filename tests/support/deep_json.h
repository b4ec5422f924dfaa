#pragma once

#include <string>

namespace sy_test {

// `depth` arrays nested inside one another, as the value of member "a" of an object: a document
// that overflows the stack when ordered JSON objects are copied or destroyed recursively.
inline std::string DeepJson(size_t depth) {
    return "{\"a\": " + std::string(depth, '[') + std::string(depth, ']') + "}";
}

}  // namespace sy_test
