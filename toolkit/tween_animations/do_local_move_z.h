/*
 * Declares a tween of the local z alone, with the direction deciding which of two numbers is the
 * target.
 */
#pragma once

#include "engine/tween/tween_transform.h"
#include "toolkit/tween_animations/tween_animation.h"

namespace DrovaneTools::TweenAnimations {

// Tweens the z of the local position.
class DOLocalMoveZ final : public TweenAnimation {
public:
    float startZ = 0.0f;
    float endZ = 0.0f;

    using TweenAnimation::SetToStartValue;
    engine::Tween CreateTween(bool forward) override;
    void SetToStartValue(bool forward) override;

    static void Reflect(engine::TypeBuilder<DOLocalMoveZ>& t) {
        t.Base<TweenAnimation>().Field("startZ", &DOLocalMoveZ::startZ).Field("endZ", &DOLocalMoveZ::endZ);
    }

private:
    // The axis is an index into the position vector, 0 for x to 2 for z; SetToStartValue passes 2.
    void SetAxis(int axis, float value);
};

}  // namespace DrovaneTools::TweenAnimations
