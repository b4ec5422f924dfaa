#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "toolkit/sdk/internal/analytics/i_analytics_manager.h"

namespace Drovane::Internal::Analytics {

class GameMetricsManager;
class AttributionManager;

// Sends every report to each analytics adapter in turn: the game-analytics adapter, then (once
// initialised) the attribution adapter. Held by DrovaneInternal.
class AnalyticsManager {
public:
    static constexpr const char* AppInstallEventKey = "AppInstalledEventFired";

    AnalyticsManager();
    ~AnalyticsManager();
    AnalyticsManager(const AnalyticsManager&) = delete;
    AnalyticsManager& operator=(const AnalyticsManager&) = delete;

    // Adds the attribution adapter, initialises every adapter, reports the install (once per
    // install) and the session (every launch), and starts the social SDK. Run once, by the SDK root.
    void Initialize();

    void InterstitialShowed(std::string_view impressionData, std::string_view adUnit,
                            std::string_view countryCode, std::string_view networkName);
    void RewardVideoValidated(std::string_view impressionData, std::string_view adUnit,
                              std::string_view countryCode, std::string_view networkName);
    void BannerLoaded(std::string_view impressionData, std::string_view adUnit, std::string_view countryCode,
                      std::string_view networkName);
    void ApplicationInstalled();
    void ApplicationSession();
    void SendAttResult(std::string_view eventName);
    void LevelStarted(std::string_view levelName);
    void LevelPassed(std::string_view levelName, int score);
    void LevelFailed(std::string_view levelName, int score);
    void CustomEvent(std::string_view eventName);
    void CustomEvent(std::string_view eventName, float eventValue);

    // The adapters in report order; a destroyed attribution adapter is left out.
    std::vector<IAnalyticsManager*> Adapters() const;

private:
    struct Entry {
        IAnalyticsManager* adapter = nullptr;
        std::shared_ptr<engine::Lifetime> lifetime;  // set for adapters that are scene components
    };
    template <class F>
    void ForEach(F&& report);
    void StartSocialSdk();

    std::unique_ptr<GameMetricsManager> gameMetrics_;
    std::vector<Entry> _analyticsManagers;
};

}  // namespace Drovane::Internal::Analytics
