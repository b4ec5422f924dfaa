#pragma once

#include "engine/anim/animation_curve.h"
#include "engine/data/asset.h"
#include "engine/data/reflection.h"

namespace DrovaneTools::Effects {

// A scale animation's settings as a data asset, so several objects (or one object in several
// moments) share them. Played by SizeAnimation.
class SizeAnimationPreset : public engine::Asset {
public:
    enum class Mode { ADD = 0, APPLY = 1, MULTIPLY = 2 };
    friend void ReflectEnum(engine::EnumBuilder<Mode>& e) {
        e.Value("ADD", Mode::ADD).Value("APPLY", Mode::APPLY).Value("MULTIPLY", Mode::MULTIPLY);
    }

    // One curve per scale axis, over the run's normalised time.
    struct Curve {
        engine::AnimationCurve x, y, z;
        static void Reflect(engine::TypeBuilder<Curve>& t) {
            t.Field("x", &Curve::x).Field("y", &Curve::y).Field("z", &Curve::z);
        }
    };

    Curve curve;
    float duration = 1.0f;
    bool loop = true;
    Mode mode = Mode::ADD;

    static void Reflect(engine::TypeBuilder<SizeAnimationPreset>& t);
};

}  // namespace DrovaneTools::Effects
