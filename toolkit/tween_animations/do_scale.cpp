/*
 * Scales the object toward the end chosen by the direction, after the opposite end has been set if
 * asked for.
 */
#include "toolkit/tween_animations/do_scale.h"

namespace DrovaneTools::TweenAnimations {

SY_REGISTER_TYPE(DOScale);

engine::Tween DOScale::CreateTween(bool forward) {
    return engine::DOScale(transform(), forward ? endScale : startScale, duration);
}

void DOScale::SetToStartValue(bool forward) {
    transform()->SetLocalScale(forward ? startScale : endScale);
}

}  // namespace DrovaneTools::TweenAnimations
