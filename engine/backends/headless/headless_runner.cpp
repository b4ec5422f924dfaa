/*
 * Steps the world in a loop with no sleeping between frames, and reports how many frames ran, the
 * simulated seconds they covered and the real time they took.
 */
#include "engine/backends/headless/headless_runner.h"

#include <chrono>

#include "engine/core/time.h"

namespace engine {

RunStats HeadlessRunner::Run(uint64_t frames, const std::function<bool()>& stop) {
    const auto start = std::chrono::steady_clock::now();
    const double simStart = world_.time().time;
    RunStats stats;
    while (stats.frames < frames && !world_.isQuitting()) {
        // Copied afresh, so a change by beforeFrame_ lasts one frame.
        float frameTime = frameTime_;
        if (beforeFrame_ && !beforeFrame_(frameTime)) break;
        if (clock_) clock_->Advance(frameTime);
        world_.Tick(frameTime);
        ++stats.frames;
        if (stop && stop()) break;
    }
    stats.simSeconds = world_.time().time - simStart;
    stats.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return stats;
}

}  // namespace engine
