/*
 * Tweens the local rotation, held as quaternions, to endRotation when forward and to startRotation
 * otherwise; SetToStartValue sets the opposite end at once.
 */
#include "toolkit/tween_animations/do_local_rotate_quaternion.h"

namespace DrovaneTools::TweenAnimations {

SY_REGISTER_TYPE(DOLocalRotateQuaternion);

engine::Tween DOLocalRotateQuaternion::CreateTween(bool forward) {
    return engine::DOLocalRotateQuaternion(transform(), forward ? endRotation : startRotation, duration);
}

void DOLocalRotateQuaternion::SetToStartValue(bool forward) {
    transform()->SetLocalRotation(forward ? startRotation : endRotation);
}

}  // namespace DrovaneTools::TweenAnimations
