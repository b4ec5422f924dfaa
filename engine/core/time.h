#pragma once

#include <cstdint>

namespace engine {

struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    float fixedDeltaTime = 0.02f;
    double fixedTime = 0.0;
    float timeScale = 1.0f;
    uint64_t frameCount = 0;
    bool inPhysicsStep = false;
};

// Frame time as the game sees it. The engine's frame loop writes it; everyone else reads.
class Time {
public:
    static float deltaTime() { return s_.deltaTime; }  // scaled frame time
    static float unscaledDeltaTime() { return s_.unscaledDeltaTime; }
    static float time() { return static_cast<float>(s_.time); }  // scaled seconds since start
    static float unscaledTime() { return static_cast<float>(s_.unscaledTime); }
    static float fixedDeltaTime() { return s_.fixedDeltaTime; }  // the physics step, scaled time
    static float fixedTime() { return static_cast<float>(s_.fixedTime); }
    static float timeScale() { return s_.timeScale; }
    static uint64_t frameCount() { return s_.frameCount; }
    static bool inPhysicsStep() { return s_.inPhysicsStep; }

    static void SetTimeScale(float scale) { s_.timeScale = scale < 0.0f ? 0.0f : scale; }
    static void SetFixedDeltaTime(float step) { s_.fixedDeltaTime = step > 1e-4f ? step : 1e-4f; }

    // Engine side.
    using State = TimeState;
    static State& Mutable() { return s_; }
    static void Reset() { s_ = State{}; }

private:
    static inline State s_{};
};

}  // namespace engine
