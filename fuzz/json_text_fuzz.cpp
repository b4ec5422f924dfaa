// The JSON reader every file goes through: never throws or crashes, refuses nesting beyond its
// limit, and what it accepts reads back the same after writing it out.
#include <string>
#include <vector>

#include "engine/data/json_text.h"
#include "fuzz/support/fuzz_support.h"

namespace {

// Containers around the deepest value, counted without recursion.
int Depth(const engine::Json& root) {
    int deepest = 0;
    std::vector<std::pair<const engine::Json*, int>> pending{{&root, 0}};
    while (!pending.empty()) {
        auto [json, depth] = pending.back();
        pending.pop_back();
        if (!json->is_structured()) continue;
        deepest = std::max(deepest, depth + 1);
        for (const engine::Json& child : *json)
            pending.emplace_back(&child, depth + 1);
    }
    return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = sy_fuzz::Text(data, size);
    engine::Json parsed;
    std::string error;
    if (!engine::JsonText::Parse(text, parsed, error)) {
        if (error.empty()) sy_fuzz::Fail("a refusal without a reason");
        return 0;
    }
    if (Depth(parsed) > engine::JsonText::kMaxJsonDepth) sy_fuzz::Fail("accepted nesting beyond the limit");
    // Strings that are not UTF-8 are refused by dump's strict mode; replace them as a writer would.
    const std::string written = parsed.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
    engine::Json again;
    if (!engine::JsonText::Parse(written, again, error)) sy_fuzz::Fail("its own output refused: " + error);
    const std::string rewritten = again.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
    if (rewritten != written) sy_fuzz::Fail("written twice, read differently");
    return 0;
}
