#pragma once

#include <cstdint>

#include "engine/core/clock.h"

namespace engine {

// Wall-clock time that moves with the simulation: a headless run advances it by each frame's
// unscaled time, so everything timed by the clock (the gap between ads, the analytics journal)
// follows simulated seconds and a seeded run repeats itself exactly.
class SimulatedClock final : public IClock {
public:
    SimulatedClock(int64_t startUnixMs, int utcOffsetMinutes)
        : startMs_(startUnixMs), offset_(utcOffsetMinutes) {}

    int64_t UnixMilliseconds() const override;
    int UtcOffsetMinutes() const override { return offset_; }

    // Negative steps are ignored: wall-clock time here never runs back.
    void Advance(double seconds);

    // A start instant that depends only on the seed: 2026-01-01T00:00:00Z plus the seed modulo one
    // year, in whole seconds.
    static int64_t StartForSeed(uint64_t seed);

private:
    int64_t startMs_;
    int offset_;
    double elapsed_ = 0.0;  // kept apart from the start so that 1/60 s steps do not drift to whole ms
};

}  // namespace engine
