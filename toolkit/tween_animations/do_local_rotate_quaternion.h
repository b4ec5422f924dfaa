/*
 * Declares a rotation tween whose two ends are quaternions, so unlike the Euler variant it has no
 * rotate mode to choose.
 */
#pragma once

#include "engine/tween/tween_transform.h"
#include "toolkit/tween_animations/tween_animation.h"

namespace DrovaneTools::TweenAnimations {

// Tweens the local rotation, the shortest way.
class DOLocalRotateQuaternion final : public TweenAnimation {
public:
    // Identity means no rotation, so an unconfigured component turns the object to its parent's
    // orientation.
    engine::Quaternion startRotation = engine::Quaternion::identity;
    engine::Quaternion endRotation = engine::Quaternion::identity;

    using TweenAnimation::SetToStartValue;
    engine::Tween CreateTween(bool forward) override;
    void SetToStartValue(bool forward) override;

    static void Reflect(engine::TypeBuilder<DOLocalRotateQuaternion>& t) {
        t.Base<TweenAnimation>()
            .Field("startRotation", &DOLocalRotateQuaternion::startRotation)
            .Field("endRotation", &DOLocalRotateQuaternion::endRotation);
    }
};

}  // namespace DrovaneTools::TweenAnimations
