/*
 * Decides when banners, interstitials and rewarded videos may run and forwards the allowed ones to
 * the SDK's ad manager. Each frame Update compares the requested banner state and the SDK's
 * availability with the published flags, raises events on a change, and may then start an auto
 * interstitial. A full-screen request pauses the game, puts up the loading background and hands
 * the SDK a completion; that completion and the background's close handler share one request
 * object, so the pause is released once and the callback is used once. Initialize must run before
 * the spacing and idle rules have a meaningful start.
 */
#include "toolkit/sdk/plexa_manager/advertisement.h"

#include <memory>
#include <utility>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/scene/scene_object.h"
#include "toolkit/core/build_setting/build_setting.h"
#include "toolkit/menu_manager/utils/safe_area.h"
#include "toolkit/sdk/advertisement/advertisement_manager.h"
#include "toolkit/sdk/drovane_custom_constants.h"
#include "toolkit/sdk/drovane_internal.h"
#include "toolkit/sdk/drovane_sdk.h"
#include "toolkit/sdk/plexa_manager/advertisements/loading_ads_background.h"
#include "toolkit/sdk/plexa_manager/analytics.h"
#include "toolkit/tessel/tessel.h"
#include "toolkit/touch_input/touch_input_handler.h"

namespace DrovaneTools::PlexaManager {

namespace {

// Fetched again at each use and possibly null, so callers test it; a missing manager counts as no
// ad available.
Drovane::PlexaSDK::Advertisement::AdvertisementManager* Sdk() {
    return DrovaneSDK::Advertisement();
}

// Invokes a request's callback the first time only: the ad's end and the player closing the loading
// background may both come, in either order.
template <class... Args>
struct OnceCallback {
    std::function<void(Args...)> callback;
    bool completed = false;   // the ad reported back
    bool holdsPause = false;  // game time stands still for this ad until it ends or is closed

    // The callback is moved out and cleared before it is called, so a callback that leads back
    // here finds nothing left to run. The explicit null is needed because a moved-from
    // std::function has no guaranteed state.
    void Invoke(Args... args) {
        std::function<void(Args...)> taken = std::move(callback);
        callback = nullptr;
        if (taken) taken(args...);
    }
};

}  // namespace

// The underscored timing fields are the ones registered; the world-wide values that the timing
// rules read are filled from them in OnCreate.
void Advertisement::Reflect(engine::TypeBuilder<Advertisement>& t) {
    t.Field("showBannerAtStart", &Advertisement::showBannerAtStart)
        .Field("showBannerAtStartDelay", &Advertisement::showBannerAtStartDelay)
        .Field("showBannerRetryEvery", &Advertisement::showBannerRetryEvery)
        .Field("showBannerRetryMax", &Advertisement::showBannerRetryMax)
        .Field("sendEvent", &Advertisement::sendEvent)
        .Field("displayBackgroundForAds", &Advertisement::displayBackgroundForAds)
        .Field("_showAdsEvery", &Advertisement::_showAdsEvery)
        .Field("autoAdsPlacement", &Advertisement::autoAdsPlacement)
        .Field("_autoAdsEnable", &Advertisement::_autoAdsEnable)
        .Field("_autoAdsEvery", &Advertisement::_autoAdsEvery)
        .Field("_autoAdsForceNoSleep", &Advertisement::_autoAdsForceNoSleep)
        .Field("debugEnableLog", &Advertisement::debugEnableLog)
        .Attr(Tessel::Tessel::Command("Write the [EasyPlexaAdvertisement] log"))
        .Field("debugNoAds", &Advertisement::debugNoAds)
        .Attr(Tessel::Tessel::Command("Show no ads at all; rewards are granted at once"))
        .Method("Initialize", &Advertisement::Initialize)
        .Method("ShowBanner", &Advertisement::ShowBanner)
        .Attr(Tessel::Tessel::Command("Ask for the banner (force: even while it is shown)"))
        .Method("HideBanner", &Advertisement::HideBanner)
        .Attr(Tessel::Tessel::Command("Hide the banner until the next retry"));
}

void Advertisement::OnCreate() {
    Singleton<Advertisement>::OnCreate();
    showAdsEvery = _showAdsEvery;
    autoAdsEnable = _autoAdsEnable;
    autoAdsEvery = _autoAdsEvery;
    autoAdsForceNoSleep = _autoAdsForceNoSleep;

    const BuildSetting* build = BuildSetting::Instance();
    if (!build) return;
    // The build type overrides whatever the debug fields were set to; without a BuildSetting they
    // keep their own values.
    switch (build->BuildType) {
        case BuildType::Development:
            debugEnableLog = true;
            debugNoAds = false;
            break;
        case BuildType::UA:  // footage for promotion shows no ads
            debugEnableLog = false;
            debugNoAds = true;
            break;
        case BuildType::SoftLaunch:
        case BuildType::Launch:
            debugEnableLog = false;
            debugNoAds = false;
            break;
    }
}

void Advertisement::OnDestroy() {
    Singleton<Advertisement>::OnDestroy();
    // Several ads may hold the pause at once. Dropping the count to 1 lets a single resume bring
    // it to 0 and restore the time scale, so a destroyed controller does not leave the game
    // frozen.
    if (pausingAds_ > 0) {
        pausingAds_ = 1;
        ResumeGameAfterAd();
    }
    if (subscribedToTouches_) {
        if (TouchInput::TouchManager* touches = TouchInput::TouchInputHandler::ExistingTouchManager())
            touches->OnTouchDown.Remove({this, &Advertisement::TouchManager_OnTouchDown});
        subscribedToTouches_ = false;
    }
}

void Advertisement::OnFocus(bool focused) {
    // Regaining focus counts as an interaction, so an auto ad needs a full idle period after the
    // player returns.
    if (focused) autoAdsLastInteraction = engine::Time::time();
}

void Advertisement::Initialize() {
    // With the flag off the lookup is skipped; the show methods test the reference and work
    // without a background.
    if (displayBackgroundForAds)
        loadingAdsBackground =
            sceneObject()->GetComponentInChildren<Advertisements::LoadingAdsBackground>(true);
    // Guards against a second subscription if Initialize is called again, and tells OnDestroy
    // whether there is one to remove.
    if (!subscribedToTouches_) {
        TouchInput::TouchInputHandler::TOUCH_MANAGER()->OnTouchDown.Add(
            {this, &Advertisement::TouchManager_OnTouchDown});
        subscribedToTouches_ = true;
    }
    // Spacing starts now, as if an ad had just ended, so the first unforced interstitial must wait
    // as well.
    lastAdsAt = AdsTime();
    if (showBannerAtStart) ShowBannerRetryAuto(showBannerAtStartDelay);
}

void Advertisement::TouchManager_OnTouchDown(const TouchInput::FingerTouch& /*finger*/) {
    autoAdsLastInteraction = engine::Time::time();
}

void Advertisement::ReleasePause(const engine::Ref<Advertisement>& self, bool& holdsPause) {
    if (!holdsPause) return;
    // Cleared before resuming, so the other of the two handlers cannot give back the same
    // request's share of the pause again.
    holdsPause = false;
    if (Advertisement* ads = self.Get()) ads->ResumeGameAfterAd();
}

void Advertisement::NoteUiTouches() {
    // The touch manager never hears a touch the UI took; a press on a menu or a panel is the
    // player's all the same.
    if (!subscribedToTouches_) return;
    // Only the start of a touch counts, as with the touch manager's touch-down event, so a finger
    // left resting on the UI does not keep postponing auto ads.
    for (const engine::Touch& touch : engine::Input::touches())
        if (touch.phase == engine::TouchPhase::Began && touch.capturedByUi)
            autoAdsLastInteraction = engine::Time::time();
}

void Advertisement::PauseGameForAd() {
    // Only the first ad in flight saves the time scale. A second one would read the 0 set by the
    // first, and restoring that would leave the game stopped. With two ads the count goes 1, 2, 1,
    // 0, and the saved scale returns at 0.
    if (pausingAds_++ > 0) return;
    timeScaleBeforeAds_ = engine::Time::timeScale();
    engine::Time::SetTimeScale(0.0f);
    // The ad's screen takes the fingers that are on the game, as a native one does: a thumb that
    // was walking does not walk on when the ad is gone.
    engine::Input::CancelAllTouches();
}

void Advertisement::ResumeGameAfterAd() {
    // The zero test comes first so that an unmatched call cannot push the count below zero.
    if (pausingAds_ == 0 || --pausingAds_ > 0) return;
    engine::Time::SetTimeScale(timeScaleBeforeAds_);
}

int64_t Advertisement::AdsTime() {
    // Ad spacing runs on this clock, in whole seconds, while the idle check for auto ads runs on
    // game time, which stands still during a full-screen ad.
    return engine::Clock::Get().UnixSeconds();
}

void Advertisement::AdsManagerDebug(std::string_view text) const {
    if (debugEnableLog) engine::Log::Message("[EasyPlexaAdvertisement] " + std::string(text), this);
}

void Advertisement::SendDesignEvent(const std::string& id) const {
    // Does not look at sendEvent; callers test it before building the event name.
    Analytics::CustomEvent(id);
}

engine::RoutineHandle Advertisement::DelayedCall(float delay, std::function<void()> callback) {
    return StartRoutine(DelayedCallRoutine(delay, std::move(callback)));
}

// The callback is taken by value because the coroutine keeps its parameters across the wait; a
// reference could outlive the caller's object.
engine::Routine Advertisement::DelayedCallRoutine(float delay, std::function<void()> callback) {
    co_await engine::Wait::Seconds(delay);
    if (callback) callback();
}

void Advertisement::SetAutoAds(bool value, std::string placement) {
    autoAdsPlacement = std::move(placement);
    autoAds = value;
    // Turning auto ads off hands screen sleep back to the system. Turning them on restarts the
    // idle period, so an earlier stretch without touches does not bring an ad at once.
    if (!value) {
        engine::Screen::SetSleepTimeout(engine::SleepTimeout::SystemSetting);
        return;
    }
    autoAdsLastInteraction = engine::Time::time();
    if (autoAdsForceNoSleep) engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
}

// --- Banner ---

void Advertisement::ShowBannerRetryAuto(float delay) {
    // Each loop owns its counter, shared between the successive delayed calls. With the default
    // timings the requests fall about 5, 20 and 35 seconds after the start, and so on.
    auto counter = std::make_shared<int>(0);
    DelayedCall(delay, [this, counter] {
        ShowBanner(false);
        ScheduleBannerRetry(counter);
    });
}

// The retry runs before the limit is tested, so a maximum of 2 gives three retries: counts 1 and 2
// schedule another, count 3 does not. While the banner is published as shown, a retry does
// nothing; after HideBanner the next one brings it back.
void Advertisement::ScheduleBannerRetry(std::shared_ptr<int> counter) {
    DelayedCall(showBannerRetryEvery, [this, counter] {
        ShowBanner(false);
        *counter += 1;
        // Compared as floats: the default maximum, infinity, never stops the loop.
        if (showBannerRetryMax >= static_cast<float>(*counter)) ScheduleBannerRetry(counter);
    });
}

void Advertisement::ShowBanner(bool force) {
    // The test uses the published flag, which changes in Update, not the request made below.
    if (debugNoAds || (isBannerDisplayed && !force)) return;
    AdsManagerDebug("[Banner] Show");
    if (sendEvent && !force) SendDesignEvent("AdsEstimation:Banner:Show");
    if (auto* sdk = Sdk()) sdk->ShowBanner(nullptr);
    // Records the request, not an answer from the SDK; PublishBanner raises the event and reports
    // the height on a later Update.
    bIsBannerDisplayed = true;
}

void Advertisement::HideBanner() {
    if (debugNoAds || !isBannerDisplayed) return;
    AdsManagerDebug("[Banner] Hide");
    if (sendEvent) SendDesignEvent("AdsEstimation:Banner:Hide");
    if (auto* sdk = Sdk()) sdk->HideBanner();
    bIsBannerDisplayed = false;
}

// --- Every frame ---

void Advertisement::Update() {
    // Order matters: a UI press from this frame must reset the idle time, and interstitial
    // availability must be fresh, before UpdateAutoAds decides.
    NoteUiTouches();
    PublishBanner();
    PollInterstitial();
    PollRewarded();
    UpdateAutoAds();
}

void Advertisement::PublishBanner() {
    if (isBannerDisplayed == bIsBannerDisplayed) return;
    // Updated before the events, so listeners that ask IsBannerDisplayed see the new state.
    isBannerDisplayed = bIsBannerDisplayed;
    float height = 0.0f;
    if (isBannerDisplayed) {
        AdsManagerDebug("[Banner] Shown");
        OnBannerDisplayed.Invoke();
        height = static_cast<float>(DrovaneInternal::ConfigurationConstants().BannerHeight);
    } else {
        AdsManagerDebug("[Banner] Hidden");
        OnBannerNotDisplayed.Invoke();
    }
    // Reported after the listeners have run; a hidden banner gives height 0, which returns its
    // space.
    Menus::Utils::SafeArea::AdsHeightChanged(height);
}

void Advertisement::PollInterstitial() {
    auto* sdk = Sdk();
    bIsInterstitialAvailable = sdk && sdk->IsInterstitialAvailable();
    Publish(bIsInterstitialAvailable, isInterstitialAvailable, "[Interstitial]", OnInterstitialAvailable,
            OnInterstitialNotAvailable);
}

void Advertisement::PollRewarded() {
    auto* sdk = Sdk();
    bIsRewardedVideoAvailable = sdk && sdk->IsRewardedVideoAvailable();
    Publish(bIsRewardedVideoAvailable, isRewardedVideoAvailable, "[Rewarded]", OnRewardedVideoAvailable,
            OnRewardedVideoNotAvailable);
}

void Advertisement::Publish(bool polled, bool& published, std::string_view tag, engine::Event<>& onAvailable,
                            engine::Event<>& onNotAvailable) {
    if (polled == published) return;
    // Written before the event is raised, so a listener may call a show method at once and pass
    // the availability test.
    published = polled;
    AdsManagerDebug(std::string(tag) + (published ? " Available" : " Not Available"));
    (published ? onAvailable : onNotAvailable).Invoke();
}

void Advertisement::UpdateAutoAds() {
    if (!autoAdsEnable || !autoAds || autoAdsDisplayed || !isInterstitialAvailable) return;
    // Strictly greater: with the last touch at 100.0 and autoAdsEvery at 30, the ad can come only
    // after 130.0.
    if (!(engine::Time::time() > autoAdsLastInteraction + static_cast<float>(autoAdsEvery))) return;
    // The forced call below skips the spacing rule, so it is checked here; auto ads therefore
    // still keep their distance from the last full-screen ad.
    if (!(AdsTime() > lastAdsAt + showAdsEvery)) return;
    // Set before the call because the callback may run inside it, for example when debugNoAds is
    // on. Set afterwards, the flag would stay true and no auto ad would follow.
    autoAdsDisplayed = true;
    ShowInterstitial(true, autoAdsPlacement, [this] {
        autoAdsDisplayed = false;
        autoAdsLastInteraction = engine::Time::time();
    });
}

// --- Interstitials ---

void Advertisement::ShowInterstitial(std::function<void()> callback) {
    ShowInterstitial(false, "Undefined", std::move(callback));
}

void Advertisement::ShowInterstitial(std::string placement, std::function<void()> callback) {
    ShowInterstitial(false, std::move(placement), std::move(callback));
}

void Advertisement::ShowInterstitial(bool force, std::string placement, std::function<void()> callback) {
    // A refused request still runs the callback, immediately, so a caller that continues its flow
    // there is not left waiting. With lastAdsAt at 1000 and showAdsEvery at 30, an unforced
    // request is refused up to and including 1030 and allowed from 1031.
    if (debugNoAds || !isInterstitialAvailable || (!force && AdsTime() <= lastAdsAt + showAdsEvery)) {
        if (callback) callback();
        return;
    }
    AdsManagerDebug("[Interstitial] Show -> PLACEMENT " + placement);
    if (sendEvent) {
        SendDesignEvent("AdsEstimation:Interstitial:Show");
        SendDesignEvent("AdsEstimation:Interstitial:Placement:" + placement + ":Show");
    }
    // Shared by the close handler and the SDK completion, either of which may outlive this call.
    auto request = std::make_shared<OnceCallback<>>();
    request->callback = std::move(callback);
    // The handlers hold a reference that can turn null instead of `this`, since the SDK may answer
    // after the controller is destroyed.
    engine::Ref<Advertisement> self(this);
    PauseGameForAd();
    request->holdsPause = true;

    // The background and the show event come before the SDK is asked, so that an SDK answering at
    // once (an ad held back) still ends with the background down and the hide event last.
    if (Advertisements::LoadingAdsBackground* background = loadingAdsBackground.Get())
        background->Activate([self, request] {
            // Closing the background leaves `completed` false, so the SDK's later answer still
            // stamps the time, raises the hide event and sends the analytics; it finds the pause
            // already released and the callback already used.
            ReleasePause(self, request->holdsPause);
            request->Invoke();
        });
    OnInterstitialShow.Invoke();

    auto completion = [self, request, placement](bool /*result*/) {
        Advertisement* ads = self.Get();
        // A second answer from the SDK for the same request is ignored, so the hide event and
        // analytics are not repeated.
        if (!ads || request->completed) return;
        request->completed = true;
        ads->AdsManagerDebug("[Interstitial] Completed -> PLACEMENT " + placement);
        // Stamped whatever the result was, and before the callback, so an unforced interstitial
        // requested from that callback is already held to the new interval.
        ads->lastAdsAt = AdsTime();
        // Released before the listeners and the callback, so they run at the restored time scale
        // unless another ad still holds the pause.
        ReleasePause(self, request->holdsPause);
        ads->OnInterstitialHide.Invoke();
        request->Invoke();
        if (Advertisements::LoadingAdsBackground* background = ads->loadingAdsBackground.Get())
            background->Deactivate();
        if (ads->sendEvent) {
            ads->SendDesignEvent("AdsEstimation:Interstitial:Completed");
            ads->SendDesignEvent("AdsEstimation:Interstitial:Placement:" + placement + ":Completed");
        }
    };
    // Availability was polled earlier, so the manager may be gone by now. Completing by hand then
    // releases the pause and runs the callback, which would otherwise never happen.
    if (auto* sdk = Sdk())
        sdk->ShowInterstitial(completion, placement);
    else
        completion(false);
}

// --- Rewarded videos ---

void Advertisement::ProposeRewardedVideo(std::string_view placement) {
    const std::string name(placement);
    AdsManagerDebug("[Rewarded] Propose -> PLACEMENT " + name);
    if (sendEvent) {
        SendDesignEvent("AdsEstimation:Rewarded:Propose");
        SendDesignEvent("AdsEstimation:Rewarded:Placement:" + name + ":Propose");
    }
}

void Advertisement::ShowRewardedVideo(std::function<void(bool)> callback) {
    ShowRewardedVideo("Undefined", std::move(callback));
}

void Advertisement::ShowRewardedVideo(std::string placement, std::function<void(bool)> callback) {
    // Tested before availability, so the reward is granted even when no video is loaded.
    if (debugNoAds) {
        if (callback) callback(true);
        return;
    }
    // No showAdsEvery test here: a rewarded video may follow another ad directly, and only a
    // missing one answers false.
    if (!isRewardedVideoAvailable) {
        if (callback) callback(false);
        return;
    }
    AdsManagerDebug("[Rewarded] Show -> PLACEMENT " + placement);
    if (sendEvent) {
        SendDesignEvent("AdsEstimation:Rewarded:Show");
        SendDesignEvent("AdsEstimation:Rewarded:Placement:" + placement + ":Show");
    }
    auto request = std::make_shared<OnceCallback<bool>>();
    request->callback = std::move(callback);
    engine::Ref<Advertisement> self(this);
    PauseGameForAd();
    request->holdsPause = true;

    if (Advertisements::LoadingAdsBackground* background = loadingAdsBackground.Get())
        background->Activate([self, request] {
            // Closing the background answers false. If the SDK reports a reward afterwards, the
            // callback has already been used and is not called again.
            ReleasePause(self, request->holdsPause);
            request->Invoke(false);
        });
    OnRewardedShow.Invoke();

    auto completion = [self, request, placement](bool rewarded) {
        Advertisement* ads = self.Get();
        if (!ads || request->completed) return;
        request->completed = true;
        ads->AdsManagerDebug(std::string(rewarded ? "[Rewarded] Completed -> PLACEMENT "
                                                  : "[Rewarded] Cancelled -> PLACEMENT ") +
                             placement);
        // A cancelled video counts too, so either outcome makes the next unforced interstitial
        // wait the full interval.
        ads->lastAdsAt = AdsTime();
        ReleasePause(self, request->holdsPause);
        ads->OnRewardedHide.Invoke();
        request->Invoke(rewarded);
        if (Advertisements::LoadingAdsBackground* background = ads->loadingAdsBackground.Get())
            background->Deactivate();
        if (ads->sendEvent) {
            // The outcome ends both event names, for example
            // "AdsEstimation:Rewarded:Placement:DoubleCash:Cancelled".
            const char* outcome = rewarded ? "Completed" : "Cancelled";
            ads->SendDesignEvent(std::string("AdsEstimation:Rewarded:") + outcome);
            ads->SendDesignEvent("AdsEstimation:Rewarded:Placement:" + placement + ":" + outcome);
        }
    };
    // Without a manager the request ends at once as not rewarded, which also undoes the pause and
    // takes the background down.
    if (auto* sdk = Sdk())
        sdk->ShowRewardedVideo(completion, placement);
    else
        completion(false);
}

}  // namespace DrovaneTools::PlexaManager

SY_REGISTER_TYPE(DrovaneTools::PlexaManager::Advertisement);
