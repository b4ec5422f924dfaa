#include "toolkit/sdk/plexa_manager/analytics_time.h"

#include <algorithm>

namespace DrovaneTools::PlexaManager {

float AnalyticsTime::SessionPlaytime() {
    const AnalyticsTime* time = Instance();
    return time ? time->sessionPlaytime : 0.0f;
}

void AnalyticsTime::Start() {
    previousDateTimeNow = engine::Clock::Get().LocalNow();
}

void AnalyticsTime::Update() {
    const engine::DateTime now = engine::Clock::Get().LocalNow();
    timeSpan = static_cast<double>(engine::UnixMsFromDateTime(now) -
                                   engine::UnixMsFromDateTime(previousDateTimeNow)) /
               1000.0;
    previousDateTimeNow = now;
    // A clock set back (by the player, or the end of daylight saving) must not take play time away.
    sessionPlaytime += static_cast<float>(std::clamp(timeSpan, 0.0, 1.0));
}

}  // namespace DrovaneTools::PlexaManager

SY_REGISTER_AUTO_INITIALIZE(DrovaneTools::PlexaManager::AnalyticsTime);
