#pragma once

#include <cstdint>
#include <optional>

#include "engine/data/reflection.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/scene/component.h"

namespace engine {

namespace internal {
class PhysicsWorld;
}

// A body moved by the physics step: each step its velocity (units per second) and angular velocity
// (degrees per second about each world axis, applied as one rotation) move its object, then its
// solid colliders are pushed out of static solid colliders (scenery and kinematic bodies), and the
// velocity loses its part into the surface so the body slides along walls.
//
// A kinematic body is moved only by code (its transform, MovePosition, MoveRotation); it still
// reports trigger contacts and stops dynamic bodies. Bodies do not push each other.
class Rigidbody final : public Component {
public:
    Vector3 velocity;
    Vector3 angularVelocity;
    bool isKinematic = false;
    bool useGravity = false;  // scenes here mostly move bodies by velocity; falling is opt-in

    // Applied at the next physics step, before the velocity.
    void MovePosition(const Vector3& position) { pendingPosition_ = position; }
    void MoveRotation(const Quaternion& rotation) { pendingRotation_ = rotation; }
    Vector3 position() const;
    Quaternion rotation() const;
    uint64_t sequence() const { return sequence_; }

    static void Reflect(TypeBuilder<Rigidbody>& t) {
        t.Field("velocity", &Rigidbody::velocity)
            .Field("angularVelocity", &Rigidbody::angularVelocity)
            .Field("isKinematic", &Rigidbody::isKinematic)
            .Field("useGravity", &Rigidbody::useGravity);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class internal::PhysicsWorld;
    std::optional<Vector3> pendingPosition_;
    std::optional<Quaternion> pendingRotation_;
    uint64_t sequence_ = 0;
};

}  // namespace engine
