/*
 * Computes the view of an orbiting camera. ComputeState advances the angle, asks OrbitAt for the
 * ring at the current height, eases the position toward the matching point around the follow
 * target, and then turns at once to the focus. The turn is worked out from the eased position, so
 * the view stays aimed at the focus while the camera lags.
 */
#include "engine/vcam/free_look_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/scene/transform.h"
#include "engine/vcam/virtual_camera.h"

namespace engine {

SY_REGISTER_TYPE(FreeLookCamera);

void FreeLookCamera::Reflect(TypeBuilder<FreeLookCamera>& t) {
    t.Base<VirtualCameraBase>()
        .Field("follow", &FreeLookCamera::follow)
        .Field("lookAt", &FreeLookCamera::lookAt)
        .Field("topRig", &FreeLookCamera::topRig)
        .Field("middleRig", &FreeLookCamera::middleRig)
        .Field("bottomRig", &FreeLookCamera::bottomRig)
        .Field("xAxisValue", &FreeLookCamera::xAxisValue)
        .Field("xAxisSpeed", &FreeLookCamera::xAxisSpeed)
        .Field("yAxisValue", &FreeLookCamera::yAxisValue)
        .Field("damping", &FreeLookCamera::damping)
        .Field("fieldOfView", &FreeLookCamera::fieldOfView);
}

// Both halves meet at the middle rig. With the default rigs, y 0.75 gives k 0.5 between middle and
// top: height 3.5, radius 2.375.
FreeLookCamera::Orbit FreeLookCamera::OrbitAt(float y) const {
    const float v = std::clamp(y, 0.0f, 1.0f);
    const Orbit& bottom = bottomRig;
    const Orbit& middle = middleRig;
    const Orbit& top = topRig;
    if (v <= 0.5f) {
        const float k = v / 0.5f;
        return {Mathf::LerpUnclamped(bottom.height, middle.height, k),
                Mathf::LerpUnclamped(bottom.radius, middle.radius, k)};
    }
    const float k = (v - 0.5f) / 0.5f;
    return {Mathf::LerpUnclamped(middle.height, top.height, k),
            Mathf::LerpUnclamped(middle.radius, top.radius, k)};
}

CameraState FreeLookCamera::ComputeState(float deltaTime, bool hasPrevious) {
    Transform* self = transform();
    CameraState s{self->position(), self->rotation(), fieldOfView};
    // The wrap keeps the sign, so -370 becomes -10. The angle advances even without a target.
    xAxisValue = std::fmod(xAxisValue + xAxisSpeed * std::max(deltaTime, 0.0f), 360.0f);
    Transform* target = follow.Get();
    if (!target) return s;
    const Orbit o = OrbitAt(yAxisValue);
    const float a = xAxisValue * Mathf::Deg2Rad;
    const Vector3 wanted =
        target->position() + Vector3{Mathf::Sin(a) * o.radius, o.height, -Mathf::Cos(a) * o.radius};
    // Damping moves along a straight line, so a fast turn cuts inside the ring.
    s.position = hasPrevious
                     ? Vector3::LerpUnclamped(State().position, wanted, DampingFactor(damping, deltaTime))
                     : wanted;
    Transform* focus = lookAt.Get() ? lookAt.Get() : target;
    const Vector3 toFocus = focus->position() - s.position;
    // A zero direction gives no rotation, so the object's own is kept.
    if (toFocus.sqrMagnitude() > 1e-10f) s.rotation = Quaternion::LookRotation(toFocus);
    self->SetPositionAndRotation(s.position, s.rotation);
    return s;
}

}  // namespace engine
