#include "engine/data/json_text.h"

#include <set>
#include <vector>

namespace engine {
namespace {

struct TooDeep {};
struct DuplicateKey {
    std::string key;
};

}  // namespace

bool JsonText::Parse(std::string_view text, Json& out, std::string& error) {
    // The member names seen so far in each object still open, innermost last.
    std::vector<std::set<std::string, std::less<>>> open;
    const auto check = [&open](int depth, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
                open.emplace_back();
                [[fallthrough]];
            case Json::parse_event_t::array_start:
                // At the start of an array or object, the depth counts the containers around it.
                if (depth >= kMaxJsonDepth) throw TooDeep{};
                break;
            case Json::parse_event_t::object_end:
                if (!open.empty()) open.pop_back();
                break;
            case Json::parse_event_t::key:
                // A second member of the same name would silently replace the first.
                if (!open.empty() && parsed.is_string() && !open.back().insert(parsed.get<std::string>()).second)
                    throw DuplicateKey{parsed.get<std::string>()};
                break;
            default:
                break;
        }
        return true;
    };
    try {
        out = Json::parse(text.begin(), text.end(), check);
    } catch (const TooDeep&) {
        out = Json();
        error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return false;
    } catch (const DuplicateKey& d) {
        out = Json();
        error = "the member \"" + d.key + "\" appears twice in one object";
        return false;
    } catch (const Json::exception& e) {
        // parse_error for bad syntax; out_of_range for a number beyond double range ("1e400").
        out = Json();
        error = std::string("not valid JSON: ") + e.what();
        return false;
    }
    return true;
}

}  // namespace engine
