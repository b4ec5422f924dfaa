#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "toolkit/sdk/internal/advertisement/advertisement_base.h"

namespace Drovane::Internal::Advertisement {

// Every ad request of the SDK layer goes through here: full-screen ads are kept at least
// InterstitialDelay seconds apart (local wall-clock time, counted from the end of the last
// interstitial or rewarded video), and the rest is handed to the backend. With no backend every
// request fails at once and says so in the log. Each request, refusal and result is also written as
// an ad event of the game-analytics SDK, so a run can be audited afterwards. Held by DrovaneInternal.
class AdvertisementManager final : public AdvertisementBase {
public:
    static constexpr const char* kNoConfiguration = "Advertisement configuration not present";
    // The rewarded-video and test-suite paths have always logged it this way; kept as it is.
    static constexpr const char* kNoConfigurationShort = "Advertisement configuration no present";
    // Placement written to the journal when the caller names none.
    static constexpr const char* kDefaultPlacement = "default";

    AdvertisementManager();
    ~AdvertisementManager() override;

    // Replaces the backend (null: none). `sdkName` names it in the journal ("preview", "simulated").
    void SetBackend(std::unique_ptr<AdvertisementBase> backend, std::string sdkName);
    AdvertisementBase* Backend() const { return _advertisement.get(); }
    const std::string& SdkName() const { return sdkName_; }

    void Initialize() override;
    bool IsInterstitialAvailable() override;
    void ShowInterstitial(AdCompletion onShown) override;
    void ShowInterstitial(AdCompletion onShown, std::string_view placement);
    bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo(AdCompletion onRewardedFinished) override;
    void ShowRewardedVideo(AdCompletion onRewardedFinished, std::string_view placement);
    void ShowBanner(AdCallback onShown) override;
    void HideBanner(AdCallback onHidden) override;
    void ShowTestSuite() override;
    void RefreshUserConsent(bool result) override;

    // Whether the backend has finished starting; false without one.
    bool IsSdkInitialized() const;

    // Unix milliseconds (local wall-clock time as the clock reports it) of the end of the last
    // full-screen ad; the minimum before the first, so nothing holds the first ad back.
    int64_t LastInterstitialShowedMs() const { return _lastInterstitialShowed; }

private:
    bool HeldBackByDelay() const;
    void RestartDelay();

    std::unique_ptr<AdvertisementBase> _advertisement;
    std::string sdkName_ = "none";
    int64_t _lastInterstitialShowed;
};

}  // namespace Drovane::Internal::Advertisement
