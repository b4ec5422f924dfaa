/*
 * Passes analytics events on to the internal manager and hands out level objects by name. GetLevel
 * creates a level on first request and returns the same one afterwards, from a list kept per
 * World. The event calls below it go straight through and neither look up nor create a level.
 */
#include "toolkit/sdk/analytics/analytics_manager.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/world_local.h"
#include "toolkit/sdk/analytics/level.h"
#include "toolkit/sdk/drovane_internal.h"
#include "toolkit/sdk/internal/analytics/analytics_manager.h"

namespace Drovane::PlexaSDK::Analytics {
namespace {

// Every level asked for in this run, never emptied while it lasts; a new World is a new run.
std::vector<std::unique_ptr<Level>>& _analyticsLevels() {
    static engine::WorldLocal<std::vector<std::unique_ptr<Level>>> levels;
    return levels;
}

Internal::Analytics::AnalyticsManager& Internal() {
    return DrovaneInternal::Analytics();
}

}  // namespace

void AnalyticsManager::Initialize() {
    Internal().Initialize();
}

// Shares the entry of the text form: 7 and "7" give the same level, while "07" is another.
ILevel& AnalyticsManager::GetLevel(int levelNumber) {
    return GetLevel(std::to_string(levelNumber));
}

ILevel& AnalyticsManager::GetLevel(std::string_view levelName) {
    for (const auto& level : _analyticsLevels())
        if (level->LevelNumber() == levelName) return *level;
    // The name is copied because the view may point at the temporary string of the int overload.
    // Holding levels by unique_ptr keeps returned references valid when the vector grows.
    _analyticsLevels().push_back(std::make_unique<Level>(std::string(levelName), Internal()));
    return *_analyticsLevels().back();
}

void AnalyticsManager::LevelStarted(std::string_view levelName) {
    Internal().LevelStarted(levelName);
}
void AnalyticsManager::LevelPassed(std::string_view levelName, int score) {
    Internal().LevelPassed(levelName, score);
}
void AnalyticsManager::LevelFailed(std::string_view levelName, int score) {
    Internal().LevelFailed(levelName, score);
}
void AnalyticsManager::CustomEvent(std::string_view eventName) {
    Internal().CustomEvent(eventName);
}
void AnalyticsManager::CustomEvent(std::string_view eventName, float eventValue) {
    Internal().CustomEvent(eventName, eventValue);
}

}  // namespace Drovane::PlexaSDK::Analytics
