/*
 * Tweens the local Euler angles to endRotation when forward, otherwise to startRotation;
 * rotateMode affects the tween, not the jump in SetToStartValue.
 */
#include "toolkit/tween_animations/do_local_rotate.h"

namespace DrovaneTools::TweenAnimations {

SY_REGISTER_TYPE(DOLocalRotate);

engine::Tween DOLocalRotate::CreateTween(bool forward) {
    return engine::DOLocalRotate(transform(), forward ? endRotation : startRotation, duration, rotateMode);
}

void DOLocalRotate::SetToStartValue(bool forward) {
    transform()->SetLocalEulerAngles(forward ? startRotation : endRotation);
}

}  // namespace DrovaneTools::TweenAnimations
