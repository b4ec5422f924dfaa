/*
 * Declares the adapter that feeds the game-analytics SDK. It keeps one in-memory flag that gates
 * level and custom events, and two preference keys that hold install and session state across
 * launches.
 */
#pragma once

#include "toolkit/sdk/internal/analytics/i_analytics_manager.h"

namespace Drovane::Internal::Analytics {

// The adapter over the game-analytics SDK. Level and custom events wait for Initialize (earlier
// ones are dropped); ad, install and session reports go out regardless.
class GameMetricsManager final : public IAnalyticsManager {
public:
    // Holds 1 or nothing until the install event has been sent, then 0. Renaming the key would
    // make existing installs report a first launch again.
    static constexpr const char* kFirstLaunchKey = "FirstLaunch";
    // Holds the number of the last reported session; renaming the key restarts the count at 1.
    static constexpr const char* kSessionCountKey = "SessionCount";

    bool IsInitialized() const override { return isInitialized_; }
    // Setting true opens the gate for level and custom events and also makes a later Initialize
    // return without touching the SDK. Setting false lets Initialize run again.
    void SetIsInitialized(bool initialized) override { isInitialized_ = initialized; }
    void Initialize() override;
    void InterstitialShowed(std::string_view impressionData, std::string_view adUnit,
                            std::string_view countryCode, std::string_view networkName) override;
    void RewardVideoValidated(std::string_view impressionData, std::string_view adUnit,
                              std::string_view countryCode, std::string_view networkName) override;
    void BannerLoaded(std::string_view impressionData, std::string_view adUnit, std::string_view countryCode,
                      std::string_view networkName) override;
    void ApplicationInstalled() override;
    void ApplicationSession() override;
    // Consent results have no event in this adapter, so the report is silently dropped.
    void SendAttResult(std::string_view) override {}
    void LevelStarted(std::string_view levelName) override;
    void LevelPassed(std::string_view levelName, int score) override;
    void LevelFailed(std::string_view levelName, int score) override;
    void CustomEvent(std::string_view eventName) override;
    void CustomEvent(std::string_view eventName, float eventValue) override;

private:
    bool isInitialized_ = false;
};

}  // namespace Drovane::Internal::Analytics
