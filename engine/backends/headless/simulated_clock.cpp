/*
 * Derives the current time from a fixed start plus a running sum of seconds, so readings change
 * only through Advance.
 */
#include "engine/backends/headless/simulated_clock.h"

#include <cmath>

namespace engine {

int64_t SimulatedClock::UnixMilliseconds() const {
    // Rounds down to whole milliseconds: 1.9996 s elapsed counts as 1999.
    return startMs_ + static_cast<int64_t>(std::floor(elapsed_ * 1000.0));
}

void SimulatedClock::Advance(double seconds) {
    if (seconds > 0.0) elapsed_ += seconds;
}

int64_t SimulatedClock::StartForSeed(uint64_t seed) {
    constexpr int64_t kBaseMs = 1'767'225'600'000;  // 2026-01-01T00:00:00Z
    constexpr uint64_t kYearSeconds = 365ull * 24 * 60 * 60;
    return kBaseMs + static_cast<int64_t>(seed % kYearSeconds) * 1000;
}

}  // namespace engine
