#pragma once

#include "engine/core/clock.h"
#include "toolkit/core/design_patterns/singleton_auto_initialize.h"

namespace DrovaneTools::PlexaManager {

// The session's play time by the wall clock, created at start-up. A frame adds its real length but
// at most one second, so a pause or a spell in the background counts as one second.
class AnalyticsTime final : public SingletonAutoInitialize<AnalyticsTime> {
public:
    // Seconds; 0 when there is no AnalyticsTime in this run.
    static float SessionPlaytime();

protected:
    void Start() override;
    void Update() override;

private:
    engine::DateTime previousDateTimeNow;  // local time of the previous frame
    double timeSpan = 0.0;                 // the last frame's wall-clock step, seconds
    float sessionPlaytime = 0.0f;
};

}  // namespace DrovaneTools::PlexaManager
