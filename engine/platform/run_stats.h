#pragma once

#include <cstdint>

namespace engine {

// What a run loop (headless or windowed) reports when it ends.
struct RunStats {
    uint64_t frames = 0;
    double simSeconds = 0.0;   // scaled game time that passed
    double wallSeconds = 0.0;  // real time the run took
};

}  // namespace engine
