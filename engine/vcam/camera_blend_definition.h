#pragma once

#include "engine/anim/animation_curve.h"
#include "engine/data/reflection.h"

namespace engine {

// How the weight of the incoming camera grows over a blend.
enum class BlendStyle {
    Cut = 0,        // at once
    EaseInOut = 1,  // slow start, slow end
    EaseIn = 2,     // slow start, straight end
    EaseOut = 3,    // straight start, slow end
    HardIn = 4,     // very slow start, fast end
    HardOut = 5,    // fast start, very slow end
    Linear = 6,
    Custom = 7,  // customCurve over time fractions 0..1
};

inline void ReflectEnum(EnumBuilder<BlendStyle>& e) {
    e.Value("Cut", BlendStyle::Cut)
        .Value("EaseInOut", BlendStyle::EaseInOut)
        .Value("EaseIn", BlendStyle::EaseIn)
        .Value("EaseOut", BlendStyle::EaseOut)
        .Value("HardIn", BlendStyle::HardIn)
        .Value("HardOut", BlendStyle::HardOut)
        .Value("Linear", BlendStyle::Linear)
        .Value("Custom", BlendStyle::Custom);
}

struct CameraBlendDefinition {
    BlendStyle style = BlendStyle::EaseInOut;
    float time = 2.0f;  // seconds
    AnimationCurve customCurve;

    // The incoming camera's weight at a fraction of the blend time (clamped to 0..1). A Custom blend
    // without keys falls back to linear: a flat curve would hold the old view and then jump.
    float Weight(float fraction) const;
    // A cut, or no time to blend in.
    bool IsCut() const { return style == BlendStyle::Cut || !(time > 0.0f); }

    static void Reflect(TypeBuilder<CameraBlendDefinition>& t) {
        t.Field("style", &CameraBlendDefinition::style)
            .Field("time", &CameraBlendDefinition::time)
            .Field("customCurve", &CameraBlendDefinition::customCurve);
    }
};

}  // namespace engine
