#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/internal/shapes.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/world.h"

namespace engine::internal {

// The simulation state of the current run: live colliders and bodies in order of first enabling,
// the contacts of the last step, and the layer collision matrix.
class PhysicsWorld final : public IWorldSystem {
public:
    // The current World's; Of names the World.
    static PhysicsWorld& Instance();
    static PhysicsWorld& Of(World& world) { return world.Service<PhysicsWorld>(); }
    explicit PhysicsWorld(World& world) : world_(world) {}

    void OnPhase(FramePhase phase) override;
    void Step(float dt);

    Vector3 gravity{0.0f, -9.81f, 0.0f};

    void Add(Collider& c);
    void Remove(Collider& c);
    void Destroyed(Collider& c);
    void Add(Rigidbody& b);
    void Remove(Rigidbody& b);
    void Destroyed(Rigidbody& b);

    // The shape made from the collider as it stands now.
    static WorldShape ShapeOf(const Collider& c);
    // The same shape as the steps and queries use it: kept from earlier while nothing it is made
    // from has changed. Only for enabled colliders.
    WorldShape ShapeInUse(const Collider& c) const;
    template <class Visit>
    void ForEachCollider(LayerMask mask, QueryTriggerInteraction triggers, Visit&& visit) const {
        for (size_t i = 0; i < colliders_.size(); ++i) {
            Collider* c = colliders_[i];
            if (!mask.Contains(c->sceneObject()->layer())) continue;
            if (c->isTrigger && triggers == QueryTriggerInteraction::Ignore) continue;
            visit(*c, CachedShapeOf(i));
        }
    }

    // A set bit means the pair is ignored, so a zeroed matrix lets all layers collide. The masks
    // keep the index and shift in range: layer 33 reads as layer 1.
    bool LayersCollide(int a, int b) const { return (ignore_[a & 31] >> (b & 31) & 1u) == 0; }
    void SetIgnore(int a, int b, bool ignore);
    size_t contactCount() const { return contacts_.size(); }

private:
    struct Contact {
        Collider* a;  // the lower sequence
        Collider* b;
        // Ordering by sequence instead of address makes the order of calls follow the order of
        // enabling.
        bool operator<(const Contact& o) const {
            return a->sequence_ != o.a->sequence_ ? a->sequence_ < o.a->sequence_
                                                  : b->sequence_ < o.b->sequence_;
        }
        bool operator==(const Contact& o) const { return a == o.a && b == o.b; }
    };
    enum class Call { Enter, Stay, Exit };

    // A collider's world shape with what it was made from: reused while its transform's world
    // version and the collider's own values stay the same. Version 0: not made yet.
    struct CachedShape {
        uint64_t worldVersion = 0;
        float values[8] = {};
        WorldShape shape;
    };
    const WorldShape& CachedShapeOf(size_t index) const;
    size_t IndexOf(const Collider& c) const;

    void MoveBodies(float dt);
    void BuildShapes();
    void PushOut();
    void FindContacts();
    void Deliver(Call call, Collider& self, Collider& other);
    void DeliverToObject(Call call, SceneObject& object, Collider& other);

    World& world_;
    std::vector<Collider*> colliders_;
    mutable std::vector<CachedShape> cache_;  // indexed like colliders_
    std::vector<Rigidbody*> bodies_;
    // Starts at 1 because 0 marks a component without a number. Colliders and bodies draw from the
    // same counter.
    uint64_t nextSequence_ = 1;
    uint32_t ignore_[32] = {};

    // Per step, indexed like colliders_.
    std::vector<WorldShape> shapes_;
    // Each collider's attached body. It changes only with the list of colliders, a body's enabling,
    // disabling or destruction (each counted in ownersChanges_), or a new parent anywhere.
    std::vector<Rigidbody*> owners_;
    uint64_t ownersChanges_ = 1, ownersBuiltAt_ = 0, ownersParentEpoch_ = 0;
    std::vector<Contact> contacts_, found_;
    std::vector<std::pair<Call, Contact>> calls_;
    std::deque<std::vector<Component*>> receiverLists_;  // a deque: a nested call may add one
    size_t receiverDepth_ = 0;
};

}  // namespace engine::internal
