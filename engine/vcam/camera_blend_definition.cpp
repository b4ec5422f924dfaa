/*
 * Maps the spent fraction of a blend to the incoming camera's weight; the built-in styles other
 * than Cut start at 0 and end at 1, while a custom curve may leave that range.
 */
#include "engine/vcam/camera_blend_definition.h"

#include <algorithm>

namespace engine {

float CameraBlendDefinition::Weight(float fraction) const {
    const float t = std::clamp(fraction, 0.0f, 1.0f);
    switch (style) {
        case BlendStyle::Cut:
            return 1.0f;
        case BlendStyle::EaseInOut:
            return t * t * (3.0f - 2.0f * t);
        case BlendStyle::EaseIn:
            return t * t * (2.0f - t);
        // The mirror image of EaseIn: at t = 0.75, s is 0.25 and the weight is 1 - 0.0625 * 1.75,
        // about 0.89.
        case BlendStyle::EaseOut: {
            const float s = 1.0f - t;
            return 1.0f - s * s * (2.0f - s);
        }
        case BlendStyle::HardIn:
            return t * t * t;
        case BlendStyle::HardOut: {
            const float s = 1.0f - t;
            return 1.0f - s * s * s;
        }
        case BlendStyle::Linear:
            return t;
        case BlendStyle::Custom:
            return customCurve.empty() ? t : customCurve.Evaluate(t);
    }
    return t;
}

}  // namespace engine
