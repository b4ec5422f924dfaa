/*
 * Configures a turn between two sets of Euler angles, while the base class decides when to build
 * the tween or jump to an end.
 */
#pragma once

#include "engine/tween/tween_transform.h"
#include "toolkit/tween_animations/tween_animation.h"

namespace DrovaneTools::TweenAnimations {

// Tweens the world rotation, to Euler angles in degrees.
class DORotate final : public TweenAnimation {
public:
    engine::Vector3 startRotation;
    engine::Vector3 endRotation;
    // Only the tween uses this; SetToStartValue writes the angles directly, whatever the mode.
    engine::RotateMode rotateMode = engine::RotateMode::Fast;

    using TweenAnimation::SetToStartValue;
    engine::Tween CreateTween(bool forward) override;
    void SetToStartValue(bool forward) override;

    static void Reflect(engine::TypeBuilder<DORotate>& t) {
        t.Base<TweenAnimation>()
            .Field("startRotation", &DORotate::startRotation)
            .Field("endRotation", &DORotate::endRotation)
            .Field("rotateMode", &DORotate::rotateMode);
    }
};

}  // namespace DrovaneTools::TweenAnimations
