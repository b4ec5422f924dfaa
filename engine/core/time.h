#pragma once

#include <cstdint>

#include "engine/core/assert.h"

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

// Frame time of the current World (see World::Current) as the game sees it. The World's frame loop
// writes it; everyone else reads. With no World current it reads as a World that has not started.
class Time {
public:
    static float deltaTime() { return S().deltaTime; }  // scaled frame time
    static float unscaledDeltaTime() { return S().unscaledDeltaTime; }
    static float time() { return static_cast<float>(S().time); }  // scaled seconds since start
    static float unscaledTime() { return static_cast<float>(S().unscaledTime); }
    static float fixedDeltaTime() { return S().fixedDeltaTime; }  // the physics step, scaled time
    static float fixedTime() { return static_cast<float>(S().fixedTime); }
    static float timeScale() { return S().timeScale; }
    static uint64_t frameCount() { return S().frameCount; }
    static bool inPhysicsStep() { return S().inPhysicsStep; }

    static void SetTimeScale(float scale) {
        SY_ASSERT(current_, "Time::SetTimeScale used with no World");
        S().timeScale = scale < 0.0f ? 0.0f : scale;
    }
    static void SetFixedDeltaTime(float step) {
        SY_ASSERT(current_, "Time::SetFixedDeltaTime used with no World");
        S().fixedDeltaTime = step > 1e-4f ? step : 1e-4f;
    }

    // Engine side.
    using State = TimeState;
    static State& Mutable() { return S(); }
    // The World that becomes current points this at its own state (null: no World).
    static void SetCurrentState(State* state) {
        none_ = State{};
        current_ = state;
    }

private:
    static State& S() { return current_ ? *current_ : none_; }
    static inline thread_local State none_{};
    static inline thread_local State* current_ = nullptr;
};

}  // namespace engine
