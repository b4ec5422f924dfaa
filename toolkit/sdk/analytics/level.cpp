/*
 * Turns calls on one level into events of the internal analytics manager, with the formatted level
 * name carried in each of them. That name is built once, in the constructor, and reused by every
 * report. The one field that changes afterwards is the start time: ProgressionStart writes it and
 * PostTime reads it, also as the last step of ProgressionComplete and ProgressionFailed.
 */
#include "toolkit/sdk/analytics/level.h"

#include <algorithm>

#include "engine/core/time.h"
#include "toolkit/sdk/internal/analytics/analytics_manager.h"

namespace Drovane::PlexaSDK::Analytics {

std::string Level::Format(std::string_view levelNumber) {
    // An empty name passes this test too and becomes Level_0000. "7" gains three zeros and gives
    // Level_0007, while "-7" holds a non-digit and stays Level_-7.
    const bool digitsOnly =
        std::all_of(levelNumber.begin(), levelNumber.end(), [](char c) { return c >= '0' && c <= '9'; });
    std::string name(levelNumber);
    // The size check comes first because 4 - size is unsigned and would wrap for a longer name.
    if (digitsOnly && name.size() < 4) name.insert(0, 4 - name.size(), '0');
    return "Level_" + name;
}

// levelNumber_ must stay declared before _formattedLevelNumber, since Format reads the member
// after the parameter was moved into it. The manager is kept as a plain pointer and has to outlive
// the level.
Level::Level(std::string levelNumber, Internal::Analytics::AnalyticsManager& analyticsManager)
    : _analyticsManager(&analyticsManager),
      levelNumber_(std::move(levelNumber)),
      _formattedLevelNumber(Format(levelNumber_)) {}

Level& Level::ProgressionStart() {
    _levelStartedDate = engine::Time::unscaledTime();
    _analyticsManager->LevelStarted(_formattedLevelNumber);
    return *this;
}

Level& Level::ProgressionComplete() {
    _analyticsManager->LevelPassed(_formattedLevelNumber, 0);
    return PostTime();
}

Level& Level::ProgressionFailed() {
    _analyticsManager->LevelFailed(_formattedLevelNumber, 0);
    return PostTime();
}

Level& Level::PostTime() {
    _analyticsManager->CustomEvent("Time:" + _formattedLevelNumber,
                                   engine::Time::unscaledTime() - _levelStartedDate);
    return *this;
}

Level& Level::Score(int score) {
    _analyticsManager->CustomEvent(_formattedLevelNumber, static_cast<float>(score));
    return *this;
}

Level& Level::Progression(int percentage) {
    _analyticsManager->CustomEvent("Progression:" + _formattedLevelNumber, static_cast<float>(percentage));
    return *this;
}

Level& Level::EarnMoney(int earnedValue, int totalValue) {
    _analyticsManager->CustomEvent("ClaimableMoney:" + _formattedLevelNumber,
                                   static_cast<float>(earnedValue));
    _analyticsManager->CustomEvent("TotalMoney:" + _formattedLevelNumber, static_cast<float>(totalValue));
    return *this;
}

Level& Level::Reset() {
    // Shares its event name with Score, so a reset arrives as a score of 0.
    _analyticsManager->CustomEvent(_formattedLevelNumber, 0.0f);
    return *this;
}

Level& Level::Skip() {
    _analyticsManager->CustomEvent("Skip:" + _formattedLevelNumber, 0.0f);
    return *this;
}

Level& Level::CustomEvent(std::string_view eventName) {
    _analyticsManager->CustomEvent(_formattedLevelNumber + ":" + std::string(eventName));
    return *this;
}

Level& Level::CustomEvent(std::string_view eventName, float eventValue) {
    _analyticsManager->CustomEvent(_formattedLevelNumber + ":" + std::string(eventName), eventValue);
    return *this;
}

}  // namespace Drovane::PlexaSDK::Analytics
