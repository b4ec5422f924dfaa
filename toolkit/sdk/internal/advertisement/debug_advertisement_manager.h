#pragma once

#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "toolkit/sdk/internal/advertisement/advertisement_base.h"
#include "toolkit/sdk/internal/advertisement/debug_interstitial.h"

namespace Drovane::Internal::Advertisement {

// The preview backend: every ad is available at once and is drawn as a full-screen overlay
// ("Debug/DebugInterstitial") whose close button unlocks after 3 s (interstitial) or 7 s (rewarded
// video); closing it completes the ad with true. The banner is only the SDK-facing manager's strip.
class DebugAdvertisementManager final : public AdvertisementBase {
public:
    DebugAdvertisementManager() = default;
    ~DebugAdvertisementManager() override;

    static constexpr const char* kOverlayTemplate = "Debug/DebugInterstitial";
    static constexpr float kInterstitialHideTimer = 3.0f;
    static constexpr float kRewardedVideoHideTimer = 7.0f;

    void Initialize() override;
    bool IsInterstitialAvailable() override { return true; }
    void ShowInterstitial(AdCompletion onShown) override;
    bool IsRewardedVideoAvailable() override { return true; }
    void ShowRewardedVideo(AdCompletion onRewardedFinished) override;
    void ShowBanner(AdCallback onShown) override;
    void HideBanner(AdCallback onHidden) override;
    void ShowTestSuite() override;
    void RefreshUserConsent(bool result) override;

    // The overlay on screen, if any (the last one shown).
    DebugInterstitial* Overlay() const { return overlay_.Get(); }

private:
    // One overlay on screen and the completion waiting for it.
    struct PendingAd {
        DebugAdvertisementManager* owner = nullptr;
        engine::Ref<DebugInterstitial> overlay;
        AdCompletion completion;
        void Closed(bool result);
    };

    void ShowOverlay(float timer, DebugInterstitial::InterstitialDebugType type, AdCompletion completion);
    // Forgets ads whose overlay was destroyed by something else (their completion never comes).
    void DropVanished();

    engine::Ref<DebugInterstitial> overlay_;
    std::vector<std::unique_ptr<PendingAd>> pending_;
};

}  // namespace Drovane::Internal::Advertisement
