/*
 * Declares a tween of the local x alone, so the object's y and z are not part of its settings.
 */
#pragma once

#include "engine/tween/tween_transform.h"
#include "toolkit/tween_animations/tween_animation.h"

namespace DrovaneTools::TweenAnimations {

// Tweens the x of the local position.
class DOLocalMoveX final : public TweenAnimation {
public:
    float startX = 0.0f;
    float endX = 0.0f;

    using TweenAnimation::SetToStartValue;
    engine::Tween CreateTween(bool forward) override;
    // Jumps to the end the matching CreateTween moves away from: startX for true, endX for false.
    void SetToStartValue(bool forward) override;

    static void Reflect(engine::TypeBuilder<DOLocalMoveX>& t) {
        t.Base<TweenAnimation>().Field("startX", &DOLocalMoveX::startX).Field("endX", &DOLocalMoveX::endX);
    }

private:
    void SetAxis(int axis, float value);
};

}  // namespace DrovaneTools::TweenAnimations
