#pragma once

#include <functional>

#include "engine/core/ref.h"

namespace Drovane {
class GameInfos;
}

namespace Drovane::Internal::Advertisement {

// Completions are optional (empty means none) and are called at most once, on the main thread.
// The bool of a full-screen ad is whether it was shown; of a rewarded video, whether the reward was
// earned.
using AdCompletion = std::function<void(bool)>;
using AdCallback = std::function<void()>;

// What the SDK layer needs of an ad backend (an adapter over a mediation SDK, or one of our own
// stand-ins). Plain object; the internal AdvertisementManager owns the backend it uses.
class AdvertisementBase {
public:
    AdvertisementBase();
    virtual ~AdvertisementBase() = default;
    AdvertisementBase(const AdvertisementBase&) = delete;
    AdvertisementBase& operator=(const AdvertisementBase&) = delete;

    int ConfigurationType = 1;
    // The SDK configuration DrovaneInternal held when this backend was made (may be null): the ad
    // unit and app ids come from its platform record.
    engine::Ref<GameInfos> Configuration;

    bool IsInitialized() const { return isInitialized_; }

    virtual void Initialize() = 0;
    virtual bool IsInterstitialAvailable() = 0;
    virtual void ShowInterstitial(AdCompletion onShown) = 0;
    virtual bool IsRewardedVideoAvailable() = 0;
    virtual void ShowRewardedVideo(AdCompletion onRewardedFinished) = 0;
    virtual void ShowBanner(AdCallback onShown) = 0;
    virtual void HideBanner(AdCallback onHidden) = 0;
    virtual void ShowTestSuite() = 0;
    virtual void RefreshUserConsent(bool result) = 0;

protected:
    void SetIsInitialized(bool initialized) { isInitialized_ = initialized; }

private:
    bool isInitialized_ = false;
};

}  // namespace Drovane::Internal::Advertisement
