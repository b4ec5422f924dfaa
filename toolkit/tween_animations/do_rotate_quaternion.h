/*
 * Describes a turn between two orientations stored as quaternions, played and stopped through the
 * base class.
 */
#pragma once

#include "engine/tween/tween_transform.h"
#include "toolkit/tween_animations/tween_animation.h"

namespace DrovaneTools::TweenAnimations {

// Tweens the world rotation, the shortest way.
class DORotateQuaternion final : public TweenAnimation {
public:
    // Identity on both ends means no rotation until configured; an all-zero quaternion would not
    // be a rotation at all.
    engine::Quaternion startRotation = engine::Quaternion::identity;
    engine::Quaternion endRotation = engine::Quaternion::identity;

    using TweenAnimation::SetToStartValue;
    engine::Tween CreateTween(bool forward) override;
    void SetToStartValue(bool forward) override;

    static void Reflect(engine::TypeBuilder<DORotateQuaternion>& t) {
        t.Base<TweenAnimation>()
            .Field("startRotation", &DORotateQuaternion::startRotation)
            .Field("endRotation", &DORotateQuaternion::endRotation);
    }
};

}  // namespace DrovaneTools::TweenAnimations
