/*
 * Declares an analytics adapter that is at once a scene component, a target for the internal
 * manager's reports and the listener for the attribution SDK's conversion results. Reports flow
 * out through the IAnalyticsManager overrides, and conversion results flow back through the
 * listener overrides. Because the scene can destroy the component, its listener registration lasts
 * from Initialize to OnDestroy.
 */
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "toolkit/sdk/game_infos.h"
#include "toolkit/sdk/internal/analytics/i_analytics_manager.h"
#include "toolkit/sdk/services/attribution_sdk.h"

namespace Drovane::Internal::Analytics {

// The adapter over the attribution SDK, on its own scene object created at start-up. It reports
// installs, sessions, ads and the tracking-consent result; level and custom events are not its.
class AttributionManager final : public engine::Component,
                                 public IAnalyticsManager,
                                 public Services::IAttributionConversionListener {
public:
    bool IsInitialized() const override { return isInitialized_; }
    // Changes the flag alone: it neither starts nor stops the SDK, and the reports in this class
    // do not consult it.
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
    // Despite its name, eventName carries the consent result, which is sent as a parameter value.
    void SendAttResult(std::string_view eventName) override;
    void LevelStarted(std::string_view levelName) override;
    void LevelPassed(std::string_view levelName, int score) override;
    void LevelFailed(std::string_view levelName, int score) override;
    void CustomEvent(std::string_view eventName) override;
    void CustomEvent(std::string_view eventName, float eventValue) override;

    // Called by the SDK after Initialize has registered this object; the data is written to the
    // log and not kept.
    void OnConversionDataSuccess(const std::map<std::string, std::string>& data) override;
    void OnConversionDataFail(std::string_view error) override;

protected:
    void OnDestroy() override;

private:
    // Held as a reference that is checked on use, since it may resolve to nothing.
    engine::Ref<GameInfos> configuration_;
    std::string attributionKey_;  // a secret: never logged
    std::string appId_;
    bool isInitialized_ = false;
};

}  // namespace Drovane::Internal::Analytics
