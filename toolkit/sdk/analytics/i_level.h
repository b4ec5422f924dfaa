/*
 * Defines the interface through which code reports one level's progress without depending on the
 * class that sends the events. ProgressionStart belongs before ProgressionComplete,
 * ProgressionFailed and PostTime, because the time those three report is counted from it.
 */
#pragma once

#include <string_view>

namespace Drovane::PlexaSDK::Analytics {

// One level's analytics; every report returns the level so that calls chain:
//   DrovaneSDK::Analytics()->GetLevel(3).ProgressionStart().CustomEvent("Money", 120);
class ILevel {
public:
    virtual ~ILevel() = default;
    virtual ILevel& ProgressionStart() = 0;
    virtual ILevel& ProgressionComplete() = 0;
    virtual ILevel& ProgressionFailed() = 0;
    virtual ILevel& PostTime() = 0;
    virtual ILevel& Score(int score) = 0;
    virtual ILevel& Progression(int percentage) = 0;
    virtual ILevel& EarnMoney(int earnedValue, int totalValue) = 0;
    virtual ILevel& Reset() = 0;
    virtual ILevel& Skip() = 0;
    virtual ILevel& CustomEvent(std::string_view eventName) = 0;
    virtual ILevel& CustomEvent(std::string_view eventName, float eventValue) = 0;
};

}  // namespace Drovane::PlexaSDK::Analytics
