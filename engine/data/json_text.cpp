#include "engine/data/json_text.h"

namespace engine {
namespace {

struct TooDeep {};

}  // namespace

bool JsonText::Parse(std::string_view text, Json& out, std::string& error) {
    const auto limit = [](int depth, Json::parse_event_t event, Json&) {
        // At the start of an array or object, the depth counts the containers around it.
        const bool opens =
            event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
        if (opens && depth >= kMaxJsonDepth) throw TooDeep{};
        return true;
    };
    try {
        out = Json::parse(text.begin(), text.end(), limit);
    } catch (const TooDeep&) {
        out = Json();
        error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return false;
    } catch (const Json::parse_error& e) {
        out = Json();
        error = std::string("not valid JSON: ") + e.what();
        return false;
    }
    return true;
}

}  // namespace engine
