/*
 * Computes a view from the object's pose, replacing the position first and then the rotation,
 * because the turn is aimed from where the damped camera really stands.
 */
#include "engine/vcam/virtual_camera.h"

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/scene/transform.h"

namespace engine {

SY_REGISTER_TYPE(VirtualCamera);

// Exponential decay makes damping independent of frame rate: toward a still target, two 0.05 s
// steps leave the same gap as one of 0.1 s. With tau 0.5, half a second closes about 63 percent.
float DampingFactor(float tau, float deltaTime) {
    if (!(tau > 0.0f)) return 1.0f;
    if (!(deltaTime > 0.0f)) return 0.0f;
    return 1.0f - Mathf::Exp(-deltaTime / tau);
}

CameraState VirtualCamera::ComputeState(float deltaTime, bool hasPrevious) {
    Transform* self = transform();
    CameraState s{self->position(), self->rotation(), fieldOfView};
    if (Transform* target = follow.Get()) {
        const Vector3 wanted = target->position() + followOffset;
        if (hasPrevious) {
            const Vector3 was = State().position;
            s.position = {was.x + (wanted.x - was.x) * DampingFactor(damping.x, deltaTime),
                          was.y + (wanted.y - was.y) * DampingFactor(damping.y, deltaTime),
                          was.z + (wanted.z - was.z) * DampingFactor(damping.z, deltaTime)};
        } else {
            s.position = wanted;
        }
    }
    if (Transform* target = lookAt.Get()) {
        const Vector3 toTarget = target->position() - s.position;
        // On top of the target there is no direction to face, so the object's rotation stays.
        if (toTarget.sqrMagnitude() > 1e-10f) {
            const Quaternion wanted = Quaternion::LookRotation(toTarget);
            s.rotation = hasPrevious ? Quaternion::Slerp(State().rotation, wanted,
                                                         DampingFactor(lookAtDamping, deltaTime))
                                     : wanted;
        }
    }
    self->SetPositionAndRotation(s.position, s.rotation);
    return s;
}

}  // namespace engine
