/*
 * Holds the two positions of a move; the base class owns timing and control and calls the two
 * overrides.
 */
#pragma once

#include "engine/tween/tween_transform.h"
#include "toolkit/tween_animations/tween_animation.h"

namespace DrovaneTools::TweenAnimations {

// Tweens the world position.
class DOMove final : public TweenAnimation {
public:
    engine::Vector3 startPosition;
    engine::Vector3 endPosition;

    using TweenAnimation::SetToStartValue;
    engine::Tween CreateTween(bool forward) override;
    // The using-declaration above keeps the inherited SetToStartValue() visible, which this
    // override would otherwise hide.
    void SetToStartValue(bool forward) override;

    static void Reflect(engine::TypeBuilder<DOMove>& t) {
        t.Base<TweenAnimation>()
            .Field("startPosition", &DOMove::startPosition)
            .Field("endPosition", &DOMove::endPosition);
    }
};

}  // namespace DrovaneTools::TweenAnimations
