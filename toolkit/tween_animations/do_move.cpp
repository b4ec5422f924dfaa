/*
 * Tweens the position to one of two stored ends, and puts it at the opposite end when a play must
 * begin afresh.
 */
#include "toolkit/tween_animations/do_move.h"

namespace DrovaneTools::TweenAnimations {

SY_REGISTER_TYPE(DOMove);

engine::Tween DOMove::CreateTween(bool forward) {
    return engine::DOMove(transform(), forward ? endPosition : startPosition, duration);
}

void DOMove::SetToStartValue(bool forward) {
    transform()->SetPosition(forward ? startPosition : endPosition);
}

}  // namespace DrovaneTools::TweenAnimations
