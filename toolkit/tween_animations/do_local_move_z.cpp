/*
 * Tweens the local z to endZ when forward, otherwise to startZ.
 */
#include "toolkit/tween_animations/do_local_move_z.h"

namespace DrovaneTools::TweenAnimations {

SY_REGISTER_TYPE(DOLocalMoveZ);

engine::Tween DOLocalMoveZ::CreateTween(bool forward) {
    return engine::DOLocalMoveZ(transform(), forward ? endZ : startZ, duration);
}

void DOLocalMoveZ::SetToStartValue(bool forward) {
    SetAxis(2, forward ? startZ : endZ);
}

void DOLocalMoveZ::SetAxis(int axis, float value) {
    // The copy carries the current x and y through, since the setter takes a full position.
    engine::Vector3 p = transform()->localPosition();
    p[axis] = value;
    transform()->SetLocalPosition(p);
}

}  // namespace DrovaneTools::TweenAnimations
