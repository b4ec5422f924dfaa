#include "toolkit/sdk/analytics/analytics_manager.h"

#include <map>
#include <memory>
#include <string>

#include "engine/scene/world_local.h"
#include "toolkit/sdk/analytics/level.h"
#include "toolkit/sdk/drovane_internal.h"
#include "toolkit/sdk/internal/analytics/analytics_manager.h"

namespace Drovane::PlexaSDK::Analytics {
namespace {

// Every level asked for in this run, by name, never emptied while it lasts; a new World is a new run.
// Keyed rather than listed: a long run asks for thousands of levels, and a walk over all of them at
// every level's reports made each level slower than the last.
using Levels = std::map<std::string, std::unique_ptr<Level>, std::less<>>;
Levels& _analyticsLevels() {
    static engine::WorldLocal<Levels> levels;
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
    Levels& levels = _analyticsLevels();
    if (const auto it = levels.find(levelName); it != levels.end()) return *it->second;
    std::string name(levelName);
    auto level = std::make_unique<Level>(name, Internal());
    return *levels.emplace(std::move(name), std::move(level)).first->second;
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
