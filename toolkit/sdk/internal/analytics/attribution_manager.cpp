/*
 * Forwards install, session, ad and tracking-consent reports to the attribution SDK as named
 * events with string parameters. Initialize reads the platform's settings, registers this object
 * as the conversion listener and starts the SDK; OnDestroy undoes the registration. The three ad
 * reports share one helper that builds the parameter map, while level and custom events end in a
 * log line. Conversion results come back from the SDK through the two listener callbacks and are
 * only logged.
 */
#include "toolkit/sdk/internal/analytics/attribution_manager.h"

#include "engine/core/log.h"
#include "toolkit/sdk/drovane_internal.h"
#include "toolkit/sdk/services/analytics_services.h"

namespace Drovane::Internal::Analytics {
namespace {

Services::IAttributionSdk& Sdk() {
    return Services::AnalyticsServices::Attribution();
}

// The placement is sent with each ad event, but the four impression fields go as a group and only
// when impressionData has text. A banner with empty impressionData therefore sends just
// af_placement=BANNER, even if an ad unit or country was passed.
void SendAdWatched(std::string_view event, std::string_view placement, std::string_view impressionData,
                   std::string_view adUnit, std::string_view countryCode, std::string_view networkName) {
    std::map<std::string, std::string> params{{"af_placement", std::string(placement)}};
    if (!impressionData.empty()) {
        params["af_revenue"] = impressionData;
        params["af_ad_unit_identifier"] = adUnit;
        params["af_country_code"] = countryCode;
        params["af_network_name"] = networkName;
    }
    Sdk().SendEvent(event, params);
}

// Leaves a trace in the log when a report reaches this adapter but has no attribution event, so
// its absence there can be explained.
void NotUsed(std::string_view report) {
    engine::Log::Message("[Attribution] " + std::string(report) + " is not used by the attribution SDK");
}

}  // namespace

void AttributionManager::Initialize() {
    configuration_ = DrovaneInternal::ConfigurationObject();
    // The settings are copied only if the configuration reference resolves; otherwise both strings
    // keep their earlier content.
    if (const GameInfos* configuration = configuration_.Get()) {
        const GameConfiguration& platform = configuration->GetConfigurationForCurrentPlatform();
        attributionKey_ = platform.attributionKey;
        appId_ = platform.attributionAppId;
    }
    // Passing this makes the SDK call OnConversionDataSuccess or OnConversionDataFail here, which
    // is why OnDestroy has to take the listener off again.
    Sdk().Init(attributionKey_, "", this);
    Sdk().Start();
    isInitialized_ = true;
}

void AttributionManager::OnDestroy() {
    // The SDK was given a raw pointer to this component, so it must be withdrawn before the
    // component goes away.
    Sdk().RemoveListener(this);
}

void AttributionManager::InterstitialShowed(std::string_view impressionData, std::string_view adUnit,
                                            std::string_view countryCode, std::string_view networkName) {
    // Interstitials and rewarded videos share one event name and differ only in af_placement;
    // banners have an event name of their own.
    SendAdWatched("af_ads_watched", "INTERSTITIAL", impressionData, adUnit, countryCode, networkName);
}

void AttributionManager::RewardVideoValidated(std::string_view impressionData, std::string_view adUnit,
                                              std::string_view countryCode, std::string_view networkName) {
    SendAdWatched("af_ads_watched", "REWARD_VIDEO", impressionData, adUnit, countryCode, networkName);
}

void AttributionManager::BannerLoaded(std::string_view impressionData, std::string_view adUnit,
                                      std::string_view countryCode, std::string_view networkName) {
    SendAdWatched("af_ads_banner_watched", "BANNER", impressionData, adUnit, countryCode, networkName);
}

// Nothing here remembers an earlier install report: each call sends the event, so the caller must
// limit it to one per install.
void AttributionManager::ApplicationInstalled() {
    Sdk().SendEvent("af_app_install2", {{"af_install", ""}});
}

void AttributionManager::ApplicationSession() {
    Sdk().SendEvent("af_app_session", {{"af_session", ""}});
}

void AttributionManager::SendAttResult(std::string_view eventName) {
    engine::Log::Message("[Attribution] Sending the tracking consent result: " + std::string(eventName));
    // The consent result travels as the value of af_value; the event name itself is fixed.
    Sdk().SendEvent("af_optin_att2", {{"af_value", std::string(eventName)}});
}

void AttributionManager::LevelStarted(std::string_view) {
    NotUsed("LevelStarted");
}
void AttributionManager::LevelPassed(std::string_view, int) {
    NotUsed("LevelPassed");
}
void AttributionManager::LevelFailed(std::string_view, int) {
    NotUsed("LevelFailed");
}
void AttributionManager::CustomEvent(std::string_view) {
    NotUsed("CustomEvent");
}
void AttributionManager::CustomEvent(std::string_view, float) {
    NotUsed("CustomEvent");
}

void AttributionManager::OnConversionDataSuccess(const std::map<std::string, std::string>& data) {
    std::string text;
    // The separator is skipped only while text is empty, and the "=" makes it non-empty after the
    // first pair. The map iterates in key order, so {b:2, a:1} is logged as "a=1, b=2".
    for (const auto& [k, v] : data)
        text += (text.empty() ? "" : ", ") + k + "=" + v;
    engine::Log::Message("[Attribution] Conversion data: " + text, this);
}

void AttributionManager::OnConversionDataFail(std::string_view error) {
    engine::Log::Warning("[Attribution] Conversion data unavailable: " + std::string(error), this);
}

}  // namespace Drovane::Internal::Analytics
