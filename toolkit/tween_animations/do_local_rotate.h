/*
 * Declares a rotation tween set up as two triples of Euler angles plus a mode that is handed to
 * the tween engine.
 */
#pragma once

#include "engine/tween/tween_transform.h"
#include "toolkit/tween_animations/tween_animation.h"

namespace DrovaneTools::TweenAnimations {

// Tweens the local rotation, to Euler angles in degrees.
class DOLocalRotate final : public TweenAnimation {
public:
    engine::Vector3 startRotation;
    engine::Vector3 endRotation;
    engine::RotateMode rotateMode = engine::RotateMode::Fast;

    using TweenAnimation::SetToStartValue;
    engine::Tween CreateTween(bool forward) override;
    // Sets the angles at once: startRotation for true, endRotation for false, the opposite of the
    // target CreateTween picks.
    void SetToStartValue(bool forward) override;

    static void Reflect(engine::TypeBuilder<DOLocalRotate>& t) {
        t.Base<TweenAnimation>()
            .Field("startRotation", &DOLocalRotate::startRotation)
            .Field("endRotation", &DOLocalRotate::endRotation)
            .Field("rotateMode", &DOLocalRotate::rotateMode);
    }
};

}  // namespace DrovaneTools::TweenAnimations
