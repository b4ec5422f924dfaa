/*
 * Declares an anchored-position tween whose two positions swap roles with the direction: a forward
 * run goes to endPosition, a backward run to startPosition.
 */
#pragma once

#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"
#include "toolkit/tween_animations/tween_animation.h"

namespace DrovaneTools::TweenAnimations {

// Tweens the anchored position of the UI rectangle on the same object.
class DOAnchorPos final : public TweenAnimation {
public:
    engine::Vector2 startPosition;
    engine::Vector2 endPosition;

    using TweenAnimation::SetToStartValue;
    // Passes on a target but no starting point; SetToStartValue places the rectangle at the
    // opposite end beforehand.
    engine::Tween CreateTween(bool forward) override;
    void SetToStartValue(bool forward) override;

    static void Reflect(engine::TypeBuilder<DOAnchorPos>& t) {
        t.Base<TweenAnimation>()
            .Field("startPosition", &DOAnchorPos::startPosition)
            .Field("endPosition", &DOAnchorPos::endPosition);
    }

private:
    engine::RectTransform* Rect();
    // Cache filled by Rect(); use that method instead of reading this directly.
    engine::Ref<engine::RectTransform> rect_;
};

}  // namespace DrovaneTools::TweenAnimations
