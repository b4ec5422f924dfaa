#pragma once

// Ready-made tweens of a Transform. Each is linked to the transform: it dies with its object.

#include <cstdint>

#include "engine/scene/transform.h"
#include "engine/tween/tween.h"

namespace engine {

// How a rotation towards Euler angles turns.
enum class RotateMode : uint8_t {
    Fast = 0,           // the shortest way to the end rotation, never more than 180 degrees
    FastBeyond360 = 1,  // each Euler angle moves from its start to the given value: 0 -> 720 spins twice
    WorldAxisAdd = 2,   // the angles are added to the start rotation, about the parent's (world) axes
    LocalAxisAdd = 3,   // the angles are added to the start rotation, about its own axes
};
void ReflectEnum(EnumBuilder<RotateMode>& e);

// `snapping` rounds every written coordinate to a whole number.
Tween DOMove(Transform* transform, Vector3 endValue, float duration, bool snapping = false);
Tween DOMoveX(Transform* transform, float endValue, float duration, bool snapping = false);
Tween DOMoveY(Transform* transform, float endValue, float duration, bool snapping = false);
Tween DOMoveZ(Transform* transform, float endValue, float duration, bool snapping = false);
Tween DOLocalMove(Transform* transform, Vector3 endValue, float duration, bool snapping = false);
// One axis of the local position; the other two keep whatever they hold at each step.
Tween DOLocalMoveX(Transform* transform, float endValue, float duration, bool snapping = false);
Tween DOLocalMoveY(Transform* transform, float endValue, float duration, bool snapping = false);
Tween DOLocalMoveZ(Transform* transform, float endValue, float duration, bool snapping = false);

Tween DORotate(Transform* transform, Vector3 endEulerAngles, float duration,
               RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform* transform, Vector3 endEulerAngles, float duration,
                    RotateMode mode = RotateMode::Fast);
// The shortest way.
Tween DORotateQuaternion(Transform* transform, Quaternion endValue, float duration);
Tween DOLocalRotateQuaternion(Transform* transform, Quaternion endValue, float duration);

Tween DOScale(Transform* transform, Vector3 endValue, float duration);
Tween DOScale(Transform* transform, float endValue, float duration);

// `numJumps` arcs of height `jumpPower` above the straight line to `endValue`; the line is followed
// at the tween's eased progress, and the tween ends exactly on `endValue`.
Tween DOJump(Transform* transform, Vector3 endValue, float jumpPower, int numJumps, float duration,
             bool snapping = false);
Tween DOLocalJump(Transform* transform, Vector3 endValue, float jumpPower, int numJumps, float duration,
                  bool snapping = false);

}  // namespace engine
