/*
 * Turns a tween's normalised time into eased progress and gives eases and loop types their names.
 * EvaluateEase picks one formula per ease and computes it from its arguments alone, with no state
 * kept between calls. The bounce eases all go through one helper, flipped or halved as needed. A
 * single name table, indexed by the numeric value of Ease, serves both EaseName and the reflection
 * of Ease, so the table and the enum must stay in step.
 */
#include "engine/tween/ease.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi * 0.5f;

// Four parabolas of equal steepness, each shifted to its own low point. The added constants make
// neighbours meet at 1: at t = 2 / 2.75 the second gives 7.5625 * (0.5 / 2.75)^2 + 0.75 = 0.25 +
// 0.75. Changing one constant alone opens a jump.
float OutBounce(float t) {
    constexpr float n1 = 7.5625f;
    constexpr float d1 = 2.75f;
    if (t < 1.0f / d1) return n1 * t * t;
    if (t < 2.0f / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

// The position is the enum value, so the order must match Ease exactly; a name inserted out of
// place relabels every ease after it.
constexpr const char* kNames[] = {
    "Unset",     "Linear",    "InSine",     "OutSine",     "InOutSine",    "InQuad",    "OutQuad",
    "InOutQuad", "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",      "OutQuart",  "InOutQuart",
    "InQuint",   "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",      "InOutExpo", "InCirc",
    "OutCirc",   "InOutCirc", "InElastic",  "OutElastic",  "InOutElastic", "InBack",    "OutBack",
    "InOutBack", "InBounce",  "OutBounce",  "InOutBounce",
};
constexpr int kEaseCount = static_cast<int>(sizeof kNames / sizeof kNames[0]);

}  // namespace

// `t` is not clamped, so callers keep it within [0, 1].
float EvaluateEase(Ease ease, float t, float overshoot) {
    switch (ease) {
        case Ease::Unset:
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - Mathf::Cos(t * kHalfPi);
        case Ease::OutSine:
            return Mathf::Sin(t * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (Mathf::Cos(kPi * t) - 1.0f);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            // The factor 2 makes both halves reach 0.5 at t = 0.5; the higher powers use 4, 8 and
            // 16 for the same reason.
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            const float u = 1.0f - t;
            return 1.0f - 4.0f * u * u * u;
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8.0f * t * t * t * t;
            const float u = 1.0f - t;
            return 1.0f - 8.0f * u * u * u * u;
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u * u * u;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16.0f * t * t * t * t * t;
            const float u = 1.0f - t;
            return 1.0f - 16.0f * u * u * u * u * u;
        }
        case Ease::InExpo:
            // Exp2(-10) is about 0.001, not 0, so the start is pinned to keep the value from
            // jumping off its start point.
            return t <= 0.0f ? 0.0f : Mathf::Exp2(10.0f * t - 10.0f);
        case Ease::OutExpo:
            return t >= 1.0f ? 1.0f : 1.0f - Mathf::Exp2(-10.0f * t);
        case Ease::InOutExpo:
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            return t < 0.5f ? 0.5f * Mathf::Exp2(20.0f * t - 10.0f)
                            : 1.0f - 0.5f * Mathf::Exp2(-20.0f * t + 10.0f);
        case Ease::InCirc:
            // fmax keeps a `t` rounded slightly above 1 from giving the square root a negative
            // argument, and so NaN.
            return 1.0f - std::sqrt(std::fmax(0.0f, 1.0f - t * t));
        case Ease::OutCirc: {
            const float u = t - 1.0f;
            return std::sqrt(std::fmax(0.0f, 1.0f - u * u));
        }
        case Ease::InOutCirc: {
            if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(std::fmax(0.0f, 1.0f - 4.0f * t * t)));
            const float u = -2.0f * t + 2.0f;
            return 0.5f * (std::sqrt(std::fmax(0.0f, 1.0f - u * u)) + 1.0f);
        }
        case Ease::InElastic: {
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            constexpr float c4 = 2.0f * kPi / 3.0f;
            return -Mathf::Exp2(10.0f * t - 10.0f) * Mathf::Sin((t * 10.0f - 10.75f) * c4);
        }
        case Ease::OutElastic: {
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            constexpr float c4 = 2.0f * kPi / 3.0f;
            return Mathf::Exp2(-10.0f * t) * Mathf::Sin((t * 10.0f - 0.75f) * c4) + 1.0f;
        }
        case Ease::InOutElastic: {
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            // With this period the sine is -1 at t = 0.5, so both branches give 0.5 there.
            constexpr float c5 = 2.0f * kPi / 4.5f;
            const float s = Mathf::Sin((20.0f * t - 11.125f) * c5);
            return t < 0.5f ? -0.5f * Mathf::Exp2(20.0f * t - 10.0f) * s
                            : 0.5f * Mathf::Exp2(-20.0f * t + 10.0f) * s + 1.0f;
        }
        case Ease::InBack:
            // Negative until t = overshoot / (overshoot + 1), about 0.63 by default, dipping to
            // about -0.1; an overshoot of 0 leaves plain t cubed.
            return t * t * ((overshoot + 1.0f) * t - overshoot);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return u * u * ((overshoot + 1.0f) * u + overshoot) + 1.0f;
        }
        case Ease::InOutBack: {
            // Each half is scaled by 0.5, which would halve the dip too; the larger factor keeps
            // it near 0.1 at the default overshoot.
            const float s = overshoot * 1.525f;
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return 0.5f * (u * u * ((s + 1.0f) * u - s));
            }
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
        }
        case Ease::InBounce:
            // The bounce run backwards and upside down.
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t))
                            : 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
    }
    // Reached only by a number outside the enum, which then eases as linear.
    return t;
}

// Returns a static string, "?" for a value beyond the table.
const char* EaseName(Ease ease) {
    const int i = static_cast<int>(ease);
    return i >= 0 && i < kEaseCount ? kNames[i] : "?";
}

// Relies on the values of Ease running from 0 without gaps, since the index is cast straight to
// the enum.
void ReflectEnum(EnumBuilder<Ease>& e) {
    for (int i = 0; i < kEaseCount; ++i)
        e.Value(kNames[i], static_cast<Ease>(i));
}

void ReflectEnum(EnumBuilder<LoopType>& e) {
    e.Value("Restart", LoopType::Restart)
        .Value("Yoyo", LoopType::Yoyo)
        .Value("Incremental", LoopType::Incremental);
}

}  // namespace engine
