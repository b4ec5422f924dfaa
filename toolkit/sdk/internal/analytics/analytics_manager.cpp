/*
 * Passes each analytics report on to a list of adapters: the game metrics one, owned here, and the
 * attribution one, which joins the list when Initialize finds it in the World. Reports go through
 * ForEach, which asks Adapters for the entries still alive. Initialize starts the adapters,
 * reports the install if it isn't marked as reported yet, then the session, and starts the social
 * SDK last. Attribution gets nothing reported before Initialize has run.
 */
#include "toolkit/sdk/internal/analytics/analytics_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/world.h"
#include "toolkit/sdk/internal/analytics/attribution_manager.h"
#include "toolkit/sdk/internal/analytics/game_metrics_manager.h"
#include "toolkit/sdk/services/analytics_services.h"

namespace Drovane::Internal::Analytics {

AnalyticsManager::AnalyticsManager() : gameMetrics_(std::make_unique<GameMetricsManager>()) {
    // A null lifetime means the entry always counts as alive; this adapter belongs to the manager
    // itself, so its pointer lasts as long as the list is used.
    _analyticsManagers.push_back({gameMetrics_.get(), nullptr});
}

AnalyticsManager::~AnalyticsManager() = default;

// Entries whose object is gone are skipped but stay in the list. The result is a copy, so a report
// that leads to another adapter being added doesn't disturb the loop in ForEach.
std::vector<IAnalyticsManager*> AnalyticsManager::Adapters() const {
    std::vector<IAnalyticsManager*> out;
    for (const Entry& e : _analyticsManagers)
        if (!e.lifetime || e.lifetime->alive) out.push_back(e.adapter);
    return out;
}

template <class F>
void AnalyticsManager::ForEach(F&& report) {
    for (IAnalyticsManager* adapter : Adapters())
        report(*adapter);
}

void AnalyticsManager::Initialize() {
    if (engine::World* world = engine::World::CurrentOrNull())
        if (AttributionManager* attribution = world->FindFirstObjectOfType<AttributionManager>()) {
            // A second Initialize must not make every attribution event go out twice.
            const bool listed = std::any_of(_analyticsManagers.begin(), _analyticsManagers.end(),
                                            [&](const Entry& e) { return e.adapter == attribution; });
            // The manager doesn't own this component; the lifetime stored with it lets Adapters
            // leave it out once it has been destroyed.
            if (!listed) _analyticsManagers.push_back({attribution, attribution->GetLifetime()});
        }

    // The start's reports reach the journal in one write and one sync rather than a sync each (on a
    // busy disk those syncs were the longest wait before the first frame); the marks that they went
    // out are written after it.
    const Services::AnalyticsServices::Together together;
    // Adapters are initialised before the install and session reports below reach them.
    ForEach([](IAnalyticsManager& a) { a.Initialize(); });
    // A missing key reads as 0 and so counts as not reported. If the run ends before the 1 is
    // stored, the next start reports the install again.
    if (engine::Prefs::GetInt(AppInstallEventKey, 0) != 1) {
        ApplicationInstalled();
        Services::AnalyticsServices::AfterTogether([] { engine::Prefs::SetInt(AppInstallEventKey, 1); });
    }
    ApplicationSession();
    StartSocialSdk();
}

void AnalyticsManager::StartSocialSdk() {
    Services::ISocialSdk& social = Services::AnalyticsServices::Social();
    if (social.IsInitialized()) {
        social.ActivateApp();
        return;
    }
    // Looked up again in the completion: a real SDK calls back later.
    social.Init([] {
        Services::ISocialSdk& started = Services::AnalyticsServices::Social();
        // The completion carries no result, so success is read from the SDK's own state.
        if (started.IsInitialized())
            started.ActivateApp();
        else
            engine::Log::Error("Failed to initialize the social SDK");
    });
}

void AnalyticsManager::InterstitialShowed(std::string_view impressionData, std::string_view adUnit,
                                          std::string_view countryCode, std::string_view networkName) {
    // Capturing by reference is enough, as ForEach calls the lambda before it returns.
    ForEach([&](IAnalyticsManager& a) {
        a.InterstitialShowed(impressionData, adUnit, countryCode, networkName);
    });
}

void AnalyticsManager::RewardVideoValidated(std::string_view impressionData, std::string_view adUnit,
                                            std::string_view countryCode, std::string_view networkName) {
    ForEach([&](IAnalyticsManager& a) {
        a.RewardVideoValidated(impressionData, adUnit, countryCode, networkName);
    });
}

void AnalyticsManager::BannerLoaded(std::string_view impressionData, std::string_view adUnit,
                                    std::string_view countryCode, std::string_view networkName) {
    ForEach([&](IAnalyticsManager& a) { a.BannerLoaded(impressionData, adUnit, countryCode, networkName); });
}

// The stored mark is checked and written only in Initialize; calling this directly reports an
// install again and leaves the mark as it was.
void AnalyticsManager::ApplicationInstalled() {
    ForEach([](IAnalyticsManager& a) { a.ApplicationInstalled(); });
}

void AnalyticsManager::ApplicationSession() {
    ForEach([](IAnalyticsManager& a) { a.ApplicationSession(); });
}

void AnalyticsManager::SendAttResult(std::string_view eventName) {
    ForEach([&](IAnalyticsManager& a) { a.SendAttResult(eventName); });
}

void AnalyticsManager::LevelStarted(std::string_view levelName) {
    ForEach([&](IAnalyticsManager& a) { a.LevelStarted(levelName); });
}

void AnalyticsManager::LevelPassed(std::string_view levelName, int score) {
    ForEach([&](IAnalyticsManager& a) { a.LevelPassed(levelName, score); });
}

void AnalyticsManager::LevelFailed(std::string_view levelName, int score) {
    ForEach([&](IAnalyticsManager& a) { a.LevelFailed(levelName, score); });
}

void AnalyticsManager::CustomEvent(std::string_view eventName) {
    ForEach([&](IAnalyticsManager& a) { a.CustomEvent(eventName); });
}

// The value selects the adapters' two-argument overload, so a value of 0 is still passed on as a
// value and doesn't become a plain event.
void AnalyticsManager::CustomEvent(std::string_view eventName, float eventValue) {
    ForEach([&](IAnalyticsManager& a) { a.CustomEvent(eventName, eventValue); });
}

}  // namespace Drovane::Internal::Analytics
