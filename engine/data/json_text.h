#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

// Every JSON document read from disk goes through here. Ordered objects copy and destroy their
// members recursively, so a deeply nested file would overflow the stack after parsing: nesting
// deeper than kMaxJsonDepth is refused while parsing, before anything that deep is built.
class JsonText {
public:
    static constexpr int kMaxJsonDepth = 256;

    // False with `error` saying why ("not valid JSON: ..." for bad syntax or a number beyond the
    // double range, "nested deeper than 256 levels", "the member "k" appears twice in one object");
    // the caller names the file. Never throws.
    static bool Parse(std::string_view text, Json& out, std::string& error);
};

}  // namespace engine
