/*
 * Stands between the SDK layer and the ad backend: it journals requests, enforces the pause
 * between interstitials and passes the rest on. A show request is journalled as Request, then
 * either as Refused, or as Show followed by Completed or Failed once the backend reports. The
 * state shared by these paths is the backend, its journal name and the end time of the last
 * full-screen ad. That time is written when an interstitial or rewarded video reports its result,
 * and read only before an interstitial.
 */
#include "toolkit/sdk/internal/advertisement/advertisement_manager.h"

#include <limits>
#include <utility>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "toolkit/sdk/drovane_custom_constants.h"
#include "toolkit/sdk/drovane_internal.h"
#include "toolkit/sdk/internal/analytics/analytics_manager.h"
#include "toolkit/sdk/services/analytics_services.h"

namespace Drovane::Internal::Advertisement {
namespace {

using Services::AdAction;
using Services::AdType;

constexpr int64_t kNever = std::numeric_limits<int64_t>::min();

void Journal(AdAction action, AdType type, const std::string& sdkName, std::string_view placement) {
    Services::AnalyticsServices::GameMetrics().AddAdEvent(
        {.action = action, .adType = type, .sdkName = sdkName, .placement = std::string(placement)});
}

// A backend that reports twice still reaches the caller once.
template <class... Args>
std::function<void(Args...)> Once(std::function<void(Args...)> call) {
    // The callable sits behind a shared pointer because std::function may be copied: all copies
    // share one slot, so a call through one of them uses it up for the rest.
    auto pending = std::make_shared<std::function<void(Args...)>>(std::move(call));
    return [pending](Args... args) {
        if (!*pending) return;
        // The slot is emptied before the call, so a completion that triggers a second report from
        // inside itself finds nothing left to run.
        std::function<void(Args...)> taken = std::exchange(*pending, {});
        taken(args...);
    };
}

}  // namespace

AdvertisementManager::AdvertisementManager() : _lastInterstitialShowed(kNever) {}

AdvertisementManager::~AdvertisementManager() = default;

void AdvertisementManager::SetBackend(std::unique_ptr<AdvertisementBase> backend, std::string sdkName) {
    // The previous backend is destroyed here, unless there was none; Initialize has to be called
    // again for the new one.
    _advertisement = std::move(backend);
    sdkName_ = std::move(sdkName);
}

void AdvertisementManager::Initialize() {
    if (!_advertisement) {
        engine::Log::Message(kNoConfiguration);
        return;
    }
    _advertisement->Initialize();
}

// Answers for the backend alone and leaves the delay out, so ShowInterstitial can still refuse
// after a true.
bool AdvertisementManager::IsInterstitialAvailable() {
    if (!_advertisement) {
        engine::Log::Message(kNoConfiguration);
        return false;
    }
    return _advertisement->IsInterstitialAvailable();
}

bool AdvertisementManager::IsRewardedVideoAvailable() {
    if (!_advertisement) {
        engine::Log::Message(kNoConfiguration);
        return false;
    }
    return _advertisement->IsRewardedVideoAvailable();
}

bool AdvertisementManager::HeldBackByDelay() const {
    // Tested before the subtraction below, which would overflow with the minimum value.
    if (_lastInterstitialShowed == kNever) return false;
    // Widened to 64 bits before multiplying, so a large delay in seconds cannot overflow an int.
    // With 30 the limit is 30000 ms: an ad asked for 29999 ms after the last one is held back, at
    // 30000 ms it goes through.
    const int64_t delayMs = int64_t{DrovaneInternal::ConfigurationConstants().InterstitialDelay} * 1000;
    return engine::Clock::Get().LocalUnixMilliseconds() - _lastInterstitialShowed < delayMs;
}

void AdvertisementManager::RestartDelay() {
    _lastInterstitialShowed = engine::Clock::Get().LocalUnixMilliseconds();
}

void AdvertisementManager::ShowInterstitial(AdCompletion onShown) {
    ShowInterstitial(std::move(onShown), kDefaultPlacement);
}

void AdvertisementManager::ShowInterstitial(AdCompletion onShown, std::string_view placement) {
    Journal(AdAction::Request, AdType::Interstitial, sdkName_, placement);
    if (!_advertisement) {
        Journal(AdAction::Refused, AdType::Interstitial, sdkName_, placement);
        if (onShown) onShown(false);
        engine::Log::Message(kNoConfiguration);
        return;
    }
    // A refusal leaves the stored time alone, so repeated requests do not lengthen the wait.
    if (HeldBackByDelay()) {
        Journal(AdAction::Refused, AdType::Interstitial, sdkName_, placement);
        if (onShown) onShown(false);
        return;
    }
    Journal(AdAction::Show, AdType::Interstitial, sdkName_, placement);
    // The completion uses this object, which must therefore still exist when the backend reports.
    // The placement is copied into a string because the view may be gone by then.
    _advertisement->ShowInterstitial(
        Once(AdCompletion([this, onShown = std::move(onShown), where = std::string(placement)](bool result) {
            Journal(result ? AdAction::Completed : AdAction::Failed, AdType::Interstitial, sdkName_, where);
            if (onShown) onShown(result);
            // Runs for a failed ad as well, so a failure also starts a new delay.
            RestartDelay();
        })));
}

void AdvertisementManager::ShowRewardedVideo(AdCompletion onRewardedFinished) {
    ShowRewardedVideo(std::move(onRewardedFinished), kDefaultPlacement);
}

// Has no delay check: a rewarded video is handed to the backend even right after another
// full-screen ad.
void AdvertisementManager::ShowRewardedVideo(AdCompletion onRewardedFinished, std::string_view placement) {
    Journal(AdAction::Request, AdType::RewardedVideo, sdkName_, placement);
    if (!_advertisement) {
        Journal(AdAction::Refused, AdType::RewardedVideo, sdkName_, placement);
        if (onRewardedFinished) onRewardedFinished(false);
        engine::Log::Message(kNoConfigurationShort);
        return;
    }
    Journal(AdAction::Show, AdType::RewardedVideo, sdkName_, placement);
    _advertisement->ShowRewardedVideo(Once(AdCompletion([this,
                                                         onRewardedFinished = std::move(onRewardedFinished),
                                                         where = std::string(placement)](bool rewarded) {
        Journal(rewarded ? AdAction::Completed : AdAction::Failed, AdType::RewardedVideo, sdkName_, where);
        if (onRewardedFinished) onRewardedFinished(rewarded);
        // A rewarded video counts as a full-screen ad for the next interstitial's delay.
        RestartDelay();
    })));
}

void AdvertisementManager::ShowBanner(AdCallback onShown) {
    Journal(AdAction::Request, AdType::Banner, sdkName_, kDefaultPlacement);
    if (!_advertisement) {
        Journal(AdAction::Refused, AdType::Banner, sdkName_, kDefaultPlacement);
        // A banner callback carries no result, so it runs here too and does not tell the caller
        // that a banner is visible.
        if (onShown) onShown();
        engine::Log::Message(kNoConfiguration);
        return;
    }
    Journal(AdAction::Show, AdType::Banner, sdkName_, kDefaultPlacement);
    _advertisement->ShowBanner(Once(AdCallback([this, onShown = std::move(onShown)] {
        Journal(AdAction::Completed, AdType::Banner, sdkName_, kDefaultPlacement);
        DrovaneInternal::Analytics().BannerLoaded("", "", "", "");
        if (onShown) onShown();
    })));
}

void AdvertisementManager::HideBanner(AdCallback) {
    if (!_advertisement) return;
    Journal(AdAction::Hide, AdType::Banner, sdkName_, kDefaultPlacement);
    _advertisement->HideBanner({});
}

void AdvertisementManager::ShowTestSuite() {
    if (!_advertisement) {
        engine::Log::Message(kNoConfigurationShort);
        return;
    }
    _advertisement->ShowTestSuite();
}

void AdvertisementManager::RefreshUserConsent(bool result) {
    if (_advertisement) _advertisement->RefreshUserConsent(result);
}

bool AdvertisementManager::IsSdkInitialized() const {
    // The null test comes first, so this can be asked before a backend is set.
    return _advertisement && _advertisement->IsInitialized();
}

}  // namespace Drovane::Internal::Advertisement
