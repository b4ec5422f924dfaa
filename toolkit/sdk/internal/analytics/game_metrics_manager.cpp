/*
 * Turns the toolkit's analytics reports into calls on the game-metrics SDK: ad reports become Show
 * ad events, level reports become progression events, and install, session and custom reports
 * become design events. The install flag and the session count are kept in Prefs, read here and
 * written from callbacks handed to AfterTogether. Level and custom reports are dropped until
 * Initialize has run; ad, install and session reports do not test that flag, so they depend on the
 * caller initialising first.
 */
#include "toolkit/sdk/internal/analytics/game_metrics_manager.h"

#include <string>

#include "engine/prefs/prefs.h"
#include "toolkit/sdk/services/analytics_services.h"

namespace Drovane::Internal::Analytics {
namespace {

using Services::AdType;
using Services::ProgressionStatus;

Services::IGameMetricsSdk& Sdk() {
    return Services::AnalyticsServices::GameMetrics();
}

// The caller's impression data, ad unit, country and network are not passed on; the event carries
// the ad type and fixed "default" names.
void DefaultAdShown(AdType type) {
    Sdk().AddAdEvent(
        {.action = Services::AdAction::Show, .adType = type, .sdkName = "default", .placement = "default"});
}

// An empty score means the event has none, as for a level start; a score of 0 is still sent as a
// score.
void Progression(ProgressionStatus status, std::string_view levelName, std::optional<int> score) {
    Sdk().AddProgressionEvent(
        {.status = status, .level = std::string(levelName), .step = {}, .score = score});
}

}  // namespace

void GameMetricsManager::Initialize() {
    // The flag makes a repeated call return before it reaches the SDK.
    if (isInitialized_) return;
    Sdk().Initialize();
    isInitialized_ = true;
}

void GameMetricsManager::InterstitialShowed(std::string_view, std::string_view, std::string_view,
                                            std::string_view) {
    DefaultAdShown(AdType::Interstitial);
}

void GameMetricsManager::RewardVideoValidated(std::string_view, std::string_view, std::string_view,
                                              std::string_view) {
    DefaultAdShown(AdType::RewardedVideo);
}

void GameMetricsManager::BannerLoaded(std::string_view, std::string_view, std::string_view,
                                      std::string_view) {
    DefaultAdShown(AdType::Banner);
}

void GameMetricsManager::ApplicationInstalled() {
    // A missing key reads as 1, meaning the install is still unreported; a stored 0 ends the
    // matter.
    if (engine::Prefs::GetInt(kFirstLaunchKey, 1) != 1) return;
    Sdk().AddDesignEvent({.id = "FirstAppLaunch", .value = {}});
    Services::AnalyticsServices::AfterTogether([] { engine::Prefs::SetInt(kFirstLaunchKey, 0); });
}

void GameMetricsManager::ApplicationSession() {
    // With 4 stored, this launch sends 5 and then stores 5. The callback holds that number by
    // value, so what is saved is what was sent.
    const int session = engine::Prefs::GetInt(kSessionCountKey, 0) + 1;
    Sdk().AddDesignEvent({.id = "AppLaunch", .value = static_cast<float>(session)});
    Services::AnalyticsServices::AfterTogether(
        [session] { engine::Prefs::SetInt(kSessionCountKey, session); });
}

void GameMetricsManager::LevelStarted(std::string_view levelName) {
    if (isInitialized_) Progression(ProgressionStatus::Start, levelName, {});
}

void GameMetricsManager::LevelPassed(std::string_view levelName, int score) {
    if (isInitialized_) Progression(ProgressionStatus::Complete, levelName, score);
}

void GameMetricsManager::LevelFailed(std::string_view levelName, int score) {
    if (isInitialized_) Progression(ProgressionStatus::Fail, levelName, score);
}

void GameMetricsManager::CustomEvent(std::string_view eventName) {
    if (isInitialized_) Sdk().AddDesignEvent({.id = std::string(eventName), .value = {}});
}

void GameMetricsManager::CustomEvent(std::string_view eventName, float eventValue) {
    if (isInitialized_) Sdk().AddDesignEvent({.id = std::string(eventName), .value = eventValue});
}

}  // namespace Drovane::Internal::Analytics
