#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/routine/routine.h"
#include "engine/scene/world_local.h"
#include "toolkit/core/design_patterns/singleton.h"

namespace DrovaneTools::TouchInput {
class FingerTouch;
}

namespace DrovaneTools::PlexaManager {

namespace Advertisements {
class LoadingAdsBackground;
}

// The game-facing ad controller: decides when ads may be shown and wraps the SDK's ad manager.
//   Advertisement::Instance()->Initialize();          // once, after the SDK has started
//   Advertisement::Instance()->ShowInterstitial("LevelEnd", [] { NextLevel(); });
//   Advertisement::Instance()->ShowRewardedVideo("DoubleCash", [](bool rewarded) { ... });
// A bottom banner is requested on a fixed period, full-screen ads are spaced at least showAdsEvery
// seconds apart (counted from the end of the last one, or from Initialize), and in auto mode an
// interstitial comes after autoAdsEvery seconds without a touch. Every callback runs at most once
// per request, whichever comes first of the ad's end and the player closing the loading background.
// A full-screen ad is a screen of its own over the game, as on a phone: from its request until it
// ends (or the player closes the loading background) game time stands still (time scale 0, the
// previous scale restored after), the fingers that were on the game are taken away, and the touches
// on it are the overlay's (engine::Input).
class Advertisement : public Singleton<Advertisement> {
public:
    // The timing rules read these, written from the fields below when the controller is created.
    static inline engine::WorldLocal<int> showAdsEvery{30};
    static inline engine::WorldLocal<bool> autoAdsEnable{true};
    static inline engine::WorldLocal<int> autoAdsEvery{30};
    static inline engine::WorldLocal<bool> autoAdsForceNoSleep{true};

    bool showBannerAtStart = true;
    float showBannerAtStartDelay = 5.0f;  // seconds
    float showBannerRetryEvery = 15.0f;   // seconds
    // The highest retry count that still schedules another retry.
    float showBannerRetryMax = std::numeric_limits<float>::infinity();
    bool sendEvent = true;
    bool displayBackgroundForAds = true;

    bool isBannerDisplayed = false;   // as last published
    bool bIsBannerDisplayed = false;  // as last requested; published in the next frame
    engine::Event<> OnBannerDisplayed;
    engine::Event<> OnBannerNotDisplayed;

    bool isInterstitialAvailable = false;
    bool bIsInterstitialAvailable = false;
    engine::Event<> OnInterstitialAvailable;
    engine::Event<> OnInterstitialNotAvailable;
    engine::Event<> OnInterstitialShow;
    engine::Event<> OnInterstitialHide;

    bool isRewardedVideoAvailable = false;
    bool bIsRewardedVideoAvailable = false;
    engine::Event<> OnRewardedVideoAvailable;
    engine::Event<> OnRewardedVideoNotAvailable;
    engine::Event<> OnRewardedShow;
    engine::Event<> OnRewardedHide;

    int _showAdsEvery = 30;  // seconds
    int64_t lastAdsAt = 0;   // Unix seconds: when the last full-screen ad ended (or Initialize ran)
    engine::Ref<Advertisements::LoadingAdsBackground> loadingAdsBackground;

    bool autoAds = false;
    std::string autoAdsPlacement = "undefined";
    bool _autoAdsEnable = true;
    int _autoAdsEvery = 30;               // seconds without a touch
    float autoAdsLastInteraction = 0.0f;  // game time of the last touch-down, focus gain or SetAutoAds(true)
    bool autoAdsDisplayed = false;        // an auto interstitial is in flight
    bool _autoAdsForceNoSleep = true;

    bool debugEnableLog = false;
    bool debugNoAds = false;

    bool IsBannerDisplayed() const { return isBannerDisplayed; }
    // A full-screen ad is in flight and holds game time still.
    bool IsGamePausedForAds() const { return pausingAds_ > 0; }
    bool IsInterstitialAvailable() const { return isInterstitialAvailable; }
    bool IsRewardedVideoAvailable() const { return isRewardedVideoAvailable; }
    bool DebugNoAds() const { return debugNoAds; }

    // Called once, after the ad SDK has been set up.
    void Initialize();
    void SetAutoAds(bool value, std::string placement);
    // The current UTC time in Unix seconds.
    static int64_t AdsTime();

    // Starts a banner request loop of its own: after `delay`, then every showBannerRetryEvery seconds.
    void ShowBannerRetryAuto(float delay);
    void ShowBanner(bool force);
    void HideBanner();

    void ShowInterstitial(std::function<void()> callback);
    void ShowInterstitial(std::string placement, std::function<void()> callback);
    // `force` skips the interval between full-screen ads, nothing else.
    void ShowInterstitial(bool force, std::string placement, std::function<void()> callback);

    // Reports that a rewarded offer is on screen.
    void ProposeRewardedVideo(std::string_view placement);
    void ShowRewardedVideo(std::function<void(bool)> callback);
    // The callback receives true when the reward was earned.
    void ShowRewardedVideo(std::string placement, std::function<void(bool)> callback);

    static void Reflect(engine::TypeBuilder<Advertisement>& t);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void Update() override;
    void OnFocus(bool focused) override;

    engine::RoutineHandle DelayedCall(float delay, std::function<void()> callback);
    void AdsManagerDebug(std::string_view text) const;

private:
    void TouchManager_OnTouchDown(const TouchInput::FingerTouch& finger);
    void ScheduleBannerRetry(std::shared_ptr<int> counter);
    void SendDesignEvent(const std::string& id) const;
    void PublishBanner();
    void PollInterstitial();
    void PollRewarded();
    // Copies a polled availability into its published flag; a change is logged and raised once.
    void Publish(bool polled, bool& published, std::string_view tag, engine::Event<>& onAvailable,
                 engine::Event<>& onNotAvailable);
    void UpdateAutoAds();
    engine::Routine DelayedCallRoutine(float delay, std::function<void()> callback);

    // Game time under full-screen ads: paused by the first ad in flight, restored by the last.
    void PauseGameForAd();
    void ResumeGameAfterAd();
    // Once per request, whichever comes first of the ad's end and the player closing the background.
    static void ReleasePause(const engine::Ref<Advertisement>& self, bool& holdsPause);
    void NoteUiTouches();

    bool subscribedToTouches_ = false;
    int pausingAds_ = 0;
    float timeScaleBeforeAds_ = 1.0f;
};

}  // namespace DrovaneTools::PlexaManager
