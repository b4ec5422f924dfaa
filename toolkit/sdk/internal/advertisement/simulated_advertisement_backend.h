#pragma once

#include <memory>

#include "toolkit/sdk/internal/advertisement/advertisement_base.h"
#include "toolkit/sdk/internal/advertisement/simulated_advertisement_settings.h"

namespace Drovane::Internal::Advertisement {

// A mediation SDK of our own for tests and soak runs: ads load after a latency and fill at a rate,
// play for a while and complete, and fail in every way the settings ask for (no fill, a banner that
// fails to load, a show that fails, a completion that never comes, a reward not earned). It runs on
// the World's frames in unscaled time, on an object "SimulatedMediation" made at Initialize, and
// draws from a generator of its own, seeded at Initialize from the engine's random: a seeded run
// repeats itself, and the ads' draws never shift the game's.
class SimulatedAdvertisementBackend final : public AdvertisementBase {
public:
    static constexpr const char* kObjectName = "SimulatedMediation";
    static constexpr const char* kLogTag = "[SimulatedMediation] ";

    explicit SimulatedAdvertisementBackend(const SimulatedAdvertisementSettings& settings = {});
    ~SimulatedAdvertisementBackend() override;

    void Initialize() override;
    bool IsInterstitialAvailable() override;
    void ShowInterstitial(AdCompletion onShown) override;
    bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo(AdCompletion onRewardedFinished) override;
    void ShowBanner(AdCallback onShown) override;
    void HideBanner(AdCallback onHidden) override;
    void ShowTestSuite() override;
    void RefreshUserConsent(bool result) override;

    const SimulatedAdvertisementSettings& Settings() const;
    bool BannerShown() const;
    // A full-screen ad is playing.
    bool Showing() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace Drovane::Internal::Advertisement
