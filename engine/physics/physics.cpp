/*
 * Answers overlap and ray queries against the colliders of the current PhysicsWorld, and forwards
 * gravity and layer-pair settings to it. Each query passes its layer mask and trigger choice to
 * ForEachCollider, with a callback that tests one world shape at a time and gathers the result.
 * Gravity and the ignored pairs live in the physics world, not here.
 */
#include "engine/physics/physics.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/physics/internal/physics_world.h"

namespace engine {

using internal::PhysicsWorld;
using internal::WorldShape;

Physics::Gravity::operator Vector3() const {
    return PhysicsWorld::Instance().gravity;
}

Physics::Gravity& Physics::Gravity::operator=(Vector3 value) {
    PhysicsWorld::Instance().gravity = value;
    return *this;
}

// The result lists colliders in the order ForEachCollider visits them, as plain pointers that do
// not keep them alive.
std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, LayerMask mask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    const WorldShape probe = WorldShape::Ball(center, radius);
    // The bounds test comes first so that the exact shape test runs only for colliders whose
    // bounds meet the probe's.
    PhysicsWorld::Instance().ForEachCollider(mask, triggers, [&](Collider& c, const WorldShape& s) {
        if (probe.bounds.Intersects(s.bounds) && internal::Overlap(probe, s)) out.push_back(&c);
    });
    return out;
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                           LayerMask mask, QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    const WorldShape probe = WorldShape::Box(center, halfExtents, orientation);
    PhysicsWorld::Instance().ForEachCollider(mask, triggers, [&](Collider& c, const WorldShape& s) {
        if (probe.bounds.Intersects(s.bounds) && internal::Overlap(probe, s)) out.push_back(&c);
    });
    return out;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction triggers) {
    // Written as a negated comparison so that a NaN maxDistance is refused along with negative
    // ones; `hit` is left untouched.
    if (direction.sqrMagnitude() == 0.0f || !(maxDistance >= 0.0f)) return false;
    // The shape test needs a unit direction, and it makes distances world units: with (0, 0, 5) a
    // surface 3 units away reports 3, not 0.6.
    const Vector3 d = direction.normalized();
    bool found = false;
    PhysicsWorld::Instance().ForEachCollider(mask, triggers, [&](Collider& c, const WorldShape& s) {
        float distance = 0.0f;
        Vector3 normal;
        // The search narrows to the nearest hit so far. With maxDistance 10 and colliders at 7, 4
        // and 4, the limits are 10, 7 and 4, and the third is dropped as a tie.
        const float limit = found ? hit.distance : maxDistance;
        // Strictly nearer only: of two colliders at the same distance the earlier one wins.
        if (!internal::Raycast(s, origin, d, limit, distance, normal) || (found && distance >= hit.distance))
            return;
        found = true;
        hit = RaycastHit{&c, origin + d * distance, normal, distance};
    });
    return found;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // A layer outside the range is logged and changes no setting; the getter below answers false
    // for one without logging.
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        Log::Error("Physics.IgnoreLayerCollision: layers must lie in 0..31 (got " + std::to_string(layer1) +
                   ", " + std::to_string(layer2) + ")");
        return;
    }
    PhysicsWorld::Instance().SetIgnore(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
    return !PhysicsWorld::Instance().LayersCollide(layer1, layer2);
}

}  // namespace engine
