/*
 * Moves the object's local position to endPosition when forward, or startPosition when not;
 * SetToStartValue picks the opposite end.
 */
#include "toolkit/tween_animations/do_local_move.h"

namespace DrovaneTools::TweenAnimations {

SY_REGISTER_TYPE(DOLocalMove);

engine::Tween DOLocalMove::CreateTween(bool forward) {
    return engine::DOLocalMove(transform(), forward ? endPosition : startPosition, duration);
}

void DOLocalMove::SetToStartValue(bool forward) {
    transform()->SetLocalPosition(forward ? startPosition : endPosition);
}

}  // namespace DrovaneTools::TweenAnimations
