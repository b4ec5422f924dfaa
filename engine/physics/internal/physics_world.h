#pragma once

#include <cstdint>
#include <unordered_map>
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

    static WorldShape ShapeOf(const Collider& c);
    template <class Visit>
    void ForEachCollider(LayerMask mask, QueryTriggerInteraction triggers, Visit&& visit) const {
        for (Collider* c : colliders_) {
            if (!mask.Contains(c->sceneObject()->layer())) continue;
            if (c->isTrigger && triggers == QueryTriggerInteraction::Ignore) continue;
            visit(*c, ShapeOf(*c));
        }
    }

    bool LayersCollide(int a, int b) const { return (ignore_[a & 31] >> (b & 31) & 1u) == 0; }
    void SetIgnore(int a, int b, bool ignore);
    size_t contactCount() const { return contacts_.size(); }

private:
    struct Contact {
        Collider* a;  // the lower sequence
        Collider* b;
        bool operator<(const Contact& o) const {
            return a->sequence_ != o.a->sequence_ ? a->sequence_ < o.a->sequence_
                                                  : b->sequence_ < o.b->sequence_;
        }
        bool operator==(const Contact& o) const { return a == o.a && b == o.b; }
    };
    enum class Call { Enter, Stay, Exit };

    // A collider's world shape with what it was made from: reused while the transform's world
    // matrix and the collider's own values stay the same.
    struct CachedShape {
        Matrix4x4 world;
        float values[8];
        WorldShape shape;
    };
    const WorldShape& CachedShapeOf(const Collider& c);

    void MoveBodies(float dt);
    void BuildShapes();
    void PushOut();
    void FindContacts();
    void Deliver(Call call, Collider& self, Collider& other);
    void DeliverToObject(Call call, SceneObject& object, Collider& other);

    World& world_;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    uint64_t nextSequence_ = 1;
    uint32_t ignore_[32] = {};

    // Per step, indexed like colliders_.
    std::vector<WorldShape> shapes_;
    std::vector<Rigidbody*> owners_;
    std::vector<Contact> contacts_, found_;
    std::vector<std::pair<Call, Contact>> calls_;
    std::unordered_map<const Collider*, CachedShape> cache_;
};

}  // namespace engine::internal
