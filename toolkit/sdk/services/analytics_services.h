#pragma once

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
};

}  // namespace Drovane::Services
