#pragma once

#include <cstdint>

#include "engine/data/reflection.h"

namespace engine {

// Easing functions by number, as scenes store them: 0 means "use the tween's curve instead".
enum class Ease : uint8_t {
    Unset = 0,
    Linear = 1,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// How the loops of a tween follow one another.
enum class LoopType : uint8_t {
    Restart = 0,      // each loop starts again from the start value
    Yoyo = 1,         // every other loop runs backwards
    Incremental = 2,  // each loop starts where the last one ended
};

inline constexpr float kDefaultOvershoot = 1.70158f;

// Progress in [0, 1] (overshooting for back and elastic) at normalised time t in [0, 1]. Unset
// evaluates as linear. `overshoot` is used by the back eases only.
float EvaluateEase(Ease ease, float t, float overshoot = kDefaultOvershoot);

const char* EaseName(Ease ease);
void ReflectEnum(EnumBuilder<Ease>& e);
void ReflectEnum(EnumBuilder<LoopType>& e);

}  // namespace engine
