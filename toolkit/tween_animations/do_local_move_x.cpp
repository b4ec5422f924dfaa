/*
 * Tweens the local x to endX when forward, otherwise to startX.
 */
#include "toolkit/tween_animations/do_local_move_x.h"

namespace DrovaneTools::TweenAnimations {

SY_REGISTER_TYPE(DOLocalMoveX);

engine::Tween DOLocalMoveX::CreateTween(bool forward) {
    return engine::DOLocalMoveX(transform(), forward ? endX : startX, duration);
}

void DOLocalMoveX::SetToStartValue(bool forward) {
    SetAxis(0, forward ? startX : endX);
}

void DOLocalMoveX::SetAxis(int axis, float value) {
    // Reads the whole position and writes it back, so that y and z keep their present values.
    engine::Vector3 p = transform()->localPosition();
    p[axis] = value;
    transform()->SetLocalPosition(p);
}

}  // namespace DrovaneTools::TweenAnimations
