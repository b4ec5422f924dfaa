#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "toolkit/sdk/services/game_metrics_sdk.h"

namespace Drovane::Services {

// One call to an outside SDK as the journal stores it: members in the order written.
using JournalRecord = nlohmann::ordered_json;

// The "sdk" member of each record.
inline constexpr std::string_view kGameMetricsSdkName = "game-analytics";
inline constexpr std::string_view kAttributionSdkName = "attribution";
inline constexpr std::string_view kSocialSdkName = "social";

// The call-specific members of a record (everything but time, sdk and kind). The journal and the
// in-memory recorder share these, so tests of one describe the other.
namespace Calls {
JournalRecord Progression(const ProgressionEvent& event);
// The event a record of kind "progression" holds; nothing when its members are not one.
std::optional<ProgressionEvent> ReadProgression(const JournalRecord& record);
JournalRecord Design(const DesignEvent& event);
JournalRecord Ad(const AdEvent& event);
JournalRecord NamedEvent(std::string_view name, const std::map<std::string, std::string>& params);
// Whether a key was given, never the key itself.
JournalRecord AttributionInit(std::string_view key, std::string_view appId);
// A float as the shortest decimal that reads back as the same float (1.1f is 1.1, not 1.100000023841858).
double JsonFloat(float value);
}  // namespace Calls

// {"sdk": sdk, "kind": kind, fields...}
JournalRecord MakeCall(std::string_view sdk, std::string_view kind,
                       const JournalRecord& fields = JournalRecord::object());

}  // namespace Drovane::Services
