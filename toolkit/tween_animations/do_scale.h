/*
 * Supplies the two scales and the scale-specific steps that the base class calls when it plays or
 * resets an animation.
 */
#pragma once

#include "engine/tween/tween_transform.h"
#include "toolkit/tween_animations/tween_animation.h"

namespace DrovaneTools::TweenAnimations {

// Tweens the local scale.
class DOScale final : public TweenAnimation {
public:
    engine::Vector3 startScale;
    engine::Vector3 endScale;

    using TweenAnimation::SetToStartValue;
    engine::Tween CreateTween(bool forward) override;
    // Hides the inherited overload without arguments unless the using-declaration above stays.
    void SetToStartValue(bool forward) override;

    static void Reflect(engine::TypeBuilder<DOScale>& t) {
        t.Base<TweenAnimation>()
            .Field("startScale", &DOScale::startScale)
            .Field("endScale", &DOScale::endScale);
    }
};

}  // namespace DrovaneTools::TweenAnimations
