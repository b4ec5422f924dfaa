/*
 * Defines the common set of reports that lets the internal manager drive different analytics
 * services through one pointer type. Initialize prepares the service, and the remaining calls pass
 * on ads, launches, consent, levels and custom events. An adapter with no use for a report still
 * has to implement it, if only as an empty body.
 */
#pragma once

#include <string_view>

namespace Drovane::Internal::Analytics {

// One analytics service as the internal manager sees it. Every report goes to every adapter.
class IAnalyticsManager {
public:
    virtual ~IAnalyticsManager() = default;

    virtual bool IsInitialized() const = 0;
    virtual void SetIsInitialized(bool initialized) = 0;
    virtual void Initialize() = 0;
    // The text arguments are views that own nothing, so an adapter that keeps them past the call
    // must copy them.
    virtual void InterstitialShowed(std::string_view impressionData, std::string_view adUnit,
                                    std::string_view countryCode, std::string_view networkName) = 0;
    virtual void RewardVideoValidated(std::string_view impressionData, std::string_view adUnit,
                                      std::string_view countryCode, std::string_view networkName) = 0;
    virtual void BannerLoaded(std::string_view impressionData, std::string_view adUnit,
                              std::string_view countryCode, std::string_view networkName) = 0;
    virtual void ApplicationInstalled() = 0;
    virtual void ApplicationSession() = 0;
    // eventName holds the consent result to report.
    virtual void SendAttResult(std::string_view eventName) = 0;
    virtual void LevelStarted(std::string_view levelName) = 0;
    virtual void LevelPassed(std::string_view levelName, int score) = 0;
    virtual void LevelFailed(std::string_view levelName, int score) = 0;
    virtual void CustomEvent(std::string_view eventName) = 0;
    virtual void CustomEvent(std::string_view eventName, float eventValue) = 0;
};

}  // namespace Drovane::Internal::Analytics
