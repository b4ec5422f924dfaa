/*
 * Turns the object toward one of two quaternions, and sets the other one directly when a play has
 * to begin from its start.
 */
#include "toolkit/tween_animations/do_rotate_quaternion.h"

namespace DrovaneTools::TweenAnimations {

SY_REGISTER_TYPE(DORotateQuaternion);

engine::Tween DORotateQuaternion::CreateTween(bool forward) {
    return engine::DORotateQuaternion(transform(), forward ? endRotation : startRotation, duration);
}

void DORotateQuaternion::SetToStartValue(bool forward) {
    transform()->SetRotation(forward ? startRotation : endRotation);
}

}  // namespace DrovaneTools::TweenAnimations
