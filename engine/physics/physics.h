#pragma once

#include <limits>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics/layer_mask.h"

namespace engine {

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
};

enum class QueryTriggerInteraction { Collide, Ignore };

// Queries and settings of the physics of the current run. The simulation itself runs in every
// physics step of the World (FramePhase::PhysicsStep): rigid bodies move, are pushed out of static
// solids, then trigger contacts are delivered.
//
// Contacts, step by step: a pair that starts to overlap gets enter, every later step in which it still
// overlaps gets stay, and the first step in which it no longer does gets exit. Each call goes first to
// the components of the pair's lower collider (in order of first enabling), then to the other's; a
// collider's calls go to its object's components and, when it belongs to a rigid body on a parent, to
// the body's object's components too. Pairs are handled in a stable order (by the colliders' order of
// first enabling). When a collider stops taking part:
//   - deactivated or disabled: its contacts end with an exit in the next physics step, delivered to
//     whichever side is still active (inactive objects get no calls);
//   - destroyed: its contacts end at once, while it is destroyed, with an exit to the other side;
//   - re-parented: nothing happens by itself; the contact goes on while the shapes still overlap and
//     a rigid body still takes part, and calls follow the collider's new body.
// Touching counts as overlapping. Queries started inside a shape do not report that shape to a ray.
class Physics {
public:
    // The current World's gravity (each World starts with (0, -9.81, 0)); reads as a Vector3.
    struct Gravity {
        operator Vector3() const;
        Gravity& operator=(Vector3 value);
    };
    static inline Gravity gravity;

    // Colliders whose shapes overlap the ball or box, in stable order.
    static std::vector<Collider*> OverlapSphere(
        Vector3 center, float radius, LayerMask mask = LayerMask::Everything(),
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static std::vector<Collider*> OverlapBox(
        Vector3 center, Vector3 halfExtents, Quaternion orientation = Quaternion::identity,
        LayerMask mask = LayerMask::Everything(),
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    // The nearest collider the ray enters within maxDistance; false when none. A zero direction hits
    // nothing.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        LayerMask mask = LayerMask::Everything(),
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // Colliders on two ignored layers neither stop each other nor report contacts.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
};

}  // namespace engine
