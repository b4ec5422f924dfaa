/*
 * Tweens the local y to endY when forward, otherwise to startY.
 */
#include "toolkit/tween_animations/do_local_move_y.h"

namespace DrovaneTools::TweenAnimations {

SY_REGISTER_TYPE(DOLocalMoveY);

engine::Tween DOLocalMoveY::CreateTween(bool forward) {
    return engine::DOLocalMoveY(transform(), forward ? endY : startY, duration);
}

void DOLocalMoveY::SetToStartValue(bool forward) {
    SetAxis(1, forward ? startY : endY);
}

void DOLocalMoveY::SetAxis(int axis, float value) {
    // Starts from the current position, so the write changes y and leaves x and z as they are.
    engine::Vector3 p = transform()->localPosition();
    p[axis] = value;
    transform()->SetLocalPosition(p);
}

}  // namespace DrovaneTools::TweenAnimations
