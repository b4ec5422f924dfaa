#pragma once

#include <string>

#include "toolkit/sdk/analytics/i_level.h"

namespace Drovane::Internal::Analytics {
class AnalyticsManager;
}

namespace Drovane::PlexaSDK::Analytics {

// A level by name ("3", "Boss"), reported as "Level_" + the name, digits-only names padded to four
// digits (Level_0003, Level_12345, Level_Boss).
class Level final : public ILevel {
public:
    Level(std::string levelNumber, Internal::Analytics::AnalyticsManager& analyticsManager);

    const std::string& LevelNumber() const { return levelNumber_; }
    const std::string& FormattedLevelNumber() const { return _formattedLevelNumber; }
    static std::string Format(std::string_view levelNumber);

    Level& ProgressionStart() override;
    Level& ProgressionComplete() override;
    Level& ProgressionFailed() override;
    // "Time:" + name with the unscaled seconds since the last ProgressionStart (since the app
    // started, when there was none in this run).
    Level& PostTime() override;
    Level& Score(int score) override;
    Level& Progression(int percentage) override;
    Level& EarnMoney(int earnedValue, int totalValue) override;
    Level& Reset() override;
    Level& Skip() override;
    Level& CustomEvent(std::string_view eventName) override;
    Level& CustomEvent(std::string_view eventName, float eventValue) override;

private:
    Internal::Analytics::AnalyticsManager* _analyticsManager;
    std::string levelNumber_;
    std::string _formattedLevelNumber;
    float _levelStartedDate = 0.0f;
};

}  // namespace Drovane::PlexaSDK::Analytics
