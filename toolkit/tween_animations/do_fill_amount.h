/*
 * Declares a fill-amount tween between two values, each marked with the range 0 to 1 in the
 * reflection data.
 */
#pragma once

#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "toolkit/tween_animations/tween_animation.h"

namespace DrovaneTools::TweenAnimations {

// Tweens the fill amount of the UI image on the same object.
class DOFillAmount final : public TweenAnimation {
public:
    // Both ends default to 0, so an unconfigured component tweens the image to an empty fill in
    // either direction.
    float startFillAmount = 0.0f;
    float endFillAmount = 0.0f;

    using TweenAnimation::SetToStartValue;
    engine::Tween CreateTween(bool forward) override;
    void SetToStartValue(bool forward) override;

    static void Reflect(engine::TypeBuilder<DOFillAmount>& t) {
        t.Base<TweenAnimation>()
            .Field("startFillAmount", &DOFillAmount::startFillAmount)
            .Attr("range", {0, 1})
            .Field("endFillAmount", &DOFillAmount::endFillAmount)
            .Attr("range", {0, 1});
    }

private:
    engine::Image* TargetImage();
    // Filled on first use by TargetImage(), which also reports a missing image.
    engine::Ref<engine::Image> image_;
};

}  // namespace DrovaneTools::TweenAnimations
