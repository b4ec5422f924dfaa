/*
 * Closes the shared analytics journal when the component is told to quit.
 */
#include "toolkit/sdk/services/game_analytics_sdk_host.h"

#include "toolkit/sdk/services/analytics_services.h"

namespace Drovane::Services {

void GameAnalyticsSdkHost::OnQuit() {
    AnalyticsServices::CloseJournal();
}

}  // namespace Drovane::Services
