/*
 * Declares a tween of the local y alone, with one number for either end.
 */
#pragma once

#include "engine/tween/tween_transform.h"
#include "toolkit/tween_animations/tween_animation.h"

namespace DrovaneTools::TweenAnimations {

// Tweens the y of the local position.
class DOLocalMoveY final : public TweenAnimation {
public:
    float startY = 0.0f;
    float endY = 0.0f;

    using TweenAnimation::SetToStartValue;
    engine::Tween CreateTween(bool forward) override;
    // With startY 0 and endY 5, true puts the object at 0 and false at 5, ready for a run to the
    // other end.
    void SetToStartValue(bool forward) override;

    static void Reflect(engine::TypeBuilder<DOLocalMoveY>& t) {
        t.Base<TweenAnimation>().Field("startY", &DOLocalMoveY::startY).Field("endY", &DOLocalMoveY::endY);
    }

private:
    void SetAxis(int axis, float value);
};

}  // namespace DrovaneTools::TweenAnimations
