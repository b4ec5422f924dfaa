#pragma once

#include <cstdint>
#include <functional>

#include "engine/backends/headless/simulated_clock.h"
#include "engine/platform/run_stats.h"
#include "engine/scene/world.h"

namespace engine {

// Runs a World with a fixed frame time as fast as the machine allows; no window, no display.
class HeadlessRunner {
public:
    explicit HeadlessRunner(World& world, float frameTime = 1.0f / 60.0f)
        : world_(world), frameTime_(frameTime) {}

    // Runs until `frames` frames have passed, the world quits, or `stop` (when given) returns true
    // after a frame.
    RunStats Run(uint64_t frames, const std::function<bool()>& stop = {});

    // Moved on by each frame's time just before the frame runs, so during a frame the clock reads
    // its start plus the World's unscaled time. Not owned; null: none.
    void SetClock(SimulatedClock* clock) { clock_ = clock; }

    // Called before each frame with the frame's time, which it may change (a replay gives each frame
    // its recorded time); returning false ends the run before that frame. Empty: none.
    using BeforeFrame = std::function<bool(float& frameTime)>;
    void SetBeforeFrame(BeforeFrame beforeFrame) { beforeFrame_ = std::move(beforeFrame); }

private:
    World& world_;
    float frameTime_;
    SimulatedClock* clock_ = nullptr;
    BeforeFrame beforeFrame_;
};

}  // namespace engine
