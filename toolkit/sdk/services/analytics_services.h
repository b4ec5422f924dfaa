#pragma once

#include <functional>
#include <memory>

#include "toolkit/sdk/services/analytics_journal.h"
#include "toolkit/sdk/services/attribution_sdk.h"
#include "toolkit/sdk/services/game_metrics_sdk.h"
#include "toolkit/sdk/services/social_sdk.h"

namespace Drovane::Services {

// The outside SDKs the analytics adapters talk to. Unless a test installs others (see
// AnalyticsRecorder::Install), they are the journal stand-ins writing to the data folder's
// analytics.jsonl.
class AnalyticsServices {
public:
    static IGameMetricsSdk& GameMetrics();
    static IAttributionSdk& Attribution();
    static ISocialSdk& Social();

    // A null pointer puts back the journal stand-in for that SDK.
    static void Install(std::shared_ptr<IGameMetricsSdk> gameMetrics,
                        std::shared_ptr<IAttributionSdk> attribution, std::shared_ptr<ISocialSdk> social);
    static void UseJournal() { Install(nullptr, nullptr, nullptr); }

    // Closes the journal file at quit (it opens again if anything is reported afterwards).
    static void CloseJournal();

    // While one lives, the calls made to the journal stand-ins are held and then written together
    // (AnalyticsJournal::BeginGroup): a report and the values sent with it reach the journal whole
    // or not at all, whatever moment a kill picks.
    class Together {
    public:
        Together();
        ~Together();
        Together(const Together&) = delete;
        Together& operator=(const Together&) = delete;
    };
    // Runs `then` once the calls held by the open Together are written (at once when none is open):
    // see AnalyticsJournal::AfterGroup.
    static void AfterTogether(std::function<void()> then);
};

}  // namespace Drovane::Services
