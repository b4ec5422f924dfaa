/*
 * Tweens a RectTransform's anchored position to the end position when forward, to the start
 * position otherwise. Both entry points get the rectangle through Rect().
 */
#include "toolkit/tween_animations/do_anchor_pos.h"

#include "engine/core/log.h"
#include "engine/tween/tween_ui.h"

namespace DrovaneTools::TweenAnimations {

SY_REGISTER_TYPE(DOAnchorPos);

engine::RectTransform* DOAnchorPos::Rect() {
    // Looked up on first use and kept. While the component is missing, each call searches again
    // and logs again.
    if (!rect_) {
        rect_ = GetComponent<engine::RectTransform>();
        if (!rect_) engine::Log::Error("DOAnchorPos needs a RectTransform on the same object", this);
    }
    return rect_.Get();
}

engine::Tween DOAnchorPos::CreateTween(bool forward) {
    engine::RectTransform* rect = Rect();
    // Without a rectangle the caller gets an empty tween.
    return rect ? engine::DOAnchorPos(rect, forward ? endPosition : startPosition, duration)
                : engine::Tween{};
}

void DOAnchorPos::SetToStartValue(bool forward) {
    if (engine::RectTransform* rect = Rect())
        rect->SetAnchoredPosition(forward ? startPosition : endPosition);
}

}  // namespace DrovaneTools::TweenAnimations
