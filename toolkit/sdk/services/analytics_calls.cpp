#include "toolkit/sdk/services/analytics_calls.h"

#include <cstdlib>

#include "engine/core/float_text.h"

namespace Drovane::Services {

// The switch has no default, so a value outside the enumerators drops through to "unknown" instead
// of being undefined.
const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    return "unknown";
}

const char* AdActionName(AdAction action) {
    switch (action) {
        case AdAction::Show:
            return "show";
        case AdAction::Request:
            return "request";
        case AdAction::Completed:
            return "completed";
        case AdAction::Failed:
            return "failed";
        case AdAction::Refused:
            return "refused";
        case AdAction::Hide:
            return "hide";
    }
    return "unknown";
}

const char* AdTypeName(AdType type) {
    switch (type) {
        case AdType::Interstitial:
            return "interstitial";
        case AdType::RewardedVideo:
            return "rewarded-video";
        case AdType::Banner:
            return "banner";
    }
    return "unknown";
}

namespace Calls {

double JsonFloat(float value) {
    return std::strtod(engine::ShortestFloatText(value).c_str(), nullptr);
}

JournalRecord Progression(const ProgressionEvent& event) {
    JournalRecord out = JournalRecord::object();
    out["status"] = ProgressionStatusName(event.status);
    // Always an array, even for a single level: level "3" gives ["3"], and with step "2" it
    // becomes ["3","2"].
    JournalRecord levels = JournalRecord::array({event.level});
    if (event.step) levels.push_back(*event.step);
    out["levels"] = std::move(levels);
    if (event.score) out["score"] = *event.score;
    return out;
}

std::optional<ProgressionEvent> ReadProgression(const JournalRecord& record) {
    if (!record.is_object() || !record.contains("status") || !record["status"].is_string() ||
        !record.contains("levels") || !record["levels"].is_array())
        return std::nullopt;
    const JournalRecord& levels = record["levels"];
    if (levels.empty() || levels.size() > 2 || !levels[0].is_string() ||
        (levels.size() == 2 && !levels[1].is_string()))
        return std::nullopt;
    ProgressionEvent event;
    const std::string status = record["status"].get<std::string>();
    bool known = false;
    for (const ProgressionStatus s :
         {ProgressionStatus::Start, ProgressionStatus::Complete, ProgressionStatus::Fail})
        if (status == ProgressionStatusName(s)) {
            event.status = s;
            known = true;
        }
    if (!known) return std::nullopt;
    event.level = levels[0].get<std::string>();
    if (levels.size() == 2) event.step = levels[1].get<std::string>();
    if (record.contains("score")) {
        if (!record["score"].is_number_integer()) return std::nullopt;
        event.score = record["score"].get<int>();
    }
    return event;
}

JournalRecord Design(const DesignEvent& event) {
    JournalRecord out = JournalRecord::object();
    out["id"] = event.id;
    if (event.value) out["value"] = JsonFloat(*event.value);
    return out;
}

JournalRecord Ad(const AdEvent& event) {
    JournalRecord out = JournalRecord::object();
    out["action"] = AdActionName(event.action);
    out["adType"] = AdTypeName(event.adType);
    out["sdkName"] = event.sdkName;
    out["placement"] = event.placement;
    return out;
}

JournalRecord NamedEvent(std::string_view name, const std::map<std::string, std::string>& params) {
    JournalRecord out = JournalRecord::object();
    out["name"] = name;
    JournalRecord p = JournalRecord::object();
    for (const auto& [k, v] : params)
        p[k] = v;
    // Written even when there are no parameters, so an event then carries an empty object.
    out["params"] = std::move(p);
    return out;
}

JournalRecord AttributionInit(std::string_view key, std::string_view appId) {
    JournalRecord out = JournalRecord::object();
    out["hasKey"] = !key.empty();
    out["appId"] = appId;
    return out;
}

}  // namespace Calls

JournalRecord MakeCall(std::string_view sdk, std::string_view kind, const JournalRecord& fields) {
    JournalRecord out = JournalRecord::object();
    out["sdk"] = sdk;
    out["kind"] = kind;
    // Fields are assigned by key, so one named sdk or kind would replace the value set above while
    // keeping its place.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        out[it.key()] = it.value();
    return out;
}

}  // namespace Drovane::Services
