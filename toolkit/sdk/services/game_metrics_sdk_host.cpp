/*
 * Closes the analytics journal when the component is told to quit.
 */
#include "toolkit/sdk/services/game_metrics_sdk_host.h"

#include "toolkit/sdk/services/analytics_services.h"

namespace Drovane::Services {

void GameMetricsSdkHost::OnQuit() {
    AnalyticsServices::CloseJournal();
}

}  // namespace Drovane::Services
