#pragma once

#include <cstdint>

#include "engine/math/vector2.h"

namespace engine {

// The one global generator every draw goes through (xoshiro128** seeded through splitmix64), so a
// seeded run is reproducible end to end.
class Random {
public:
    static void InitState(uint64_t seed);
    static uint64_t Seed();

    // Integer range: min inclusive, max exclusive; returns min when max <= min.
    static int Range(int min, int max);
    // Float range: both ends inclusive.
    static float Range(float min, float max);
    // Uniform in [0, 1], both ends inclusive.
    static float value();
    // Uniform inside the unit circle.
    static Vector2 insideUnitCircle();

    static uint32_t NextU32();

    struct State {
        uint32_t s[4];
    };
    static State GetState();
    static void SetState(const State& state);
};

}  // namespace engine
