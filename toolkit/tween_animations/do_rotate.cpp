/*
 * Aims the rotation tween at the end angles for a forward play, at the start angles for a backward
 * one.
 */
#include "toolkit/tween_animations/do_rotate.h"

namespace DrovaneTools::TweenAnimations {

SY_REGISTER_TYPE(DORotate);

engine::Tween DORotate::CreateTween(bool forward) {
    return engine::DORotate(transform(), forward ? endRotation : startRotation, duration, rotateMode);
}

void DORotate::SetToStartValue(bool forward) {
    transform()->SetEulerAngles(forward ? startRotation : endRotation);
}

}  // namespace DrovaneTools::TweenAnimations
