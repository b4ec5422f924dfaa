/*
 * Moves rigid bodies in fixed steps, pushes them out of solid colliders and reports trigger
 * contacts. Colliders and bodies sit in lists ordered by a sequence number that they get when
 * first added, which makes the order of pushes and calls repeatable. cache_, shapes_ and owners_
 * run parallel to colliders_, so one index means the same collider in all of them once BuildShapes
 * has run. A step moves transforms, takes shapes from them, corrects both in PushOut and only then
 * looks for contacts. Comparing these with the contacts of the step before yields the enter, stay
 * and exit calls.
 */
#include "engine/physics/internal/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/core/assert.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {
namespace internal {

// The one place that calls components' trigger handlers.
struct TriggerCalls {
    static void Enter(Component& c, Collider& other) { c.OnTriggerEnter(other); }
    static void Stay(Component& c, Collider& other) { c.OnTriggerStay(other); }
    static void Exit(Component& c, Collider& other) { c.OnTriggerExit(other); }
};

namespace {

// Resting contact is exact touching; smaller pushes are not worth moving for.
constexpr float kPushSlop = 1e-5f;
// A push out of one solid can drive a body into another, so the pass repeats until nothing moves,
// up to this many times per body and step.
constexpr int kPushIterations = 4;

// Where the item goes in a list ordered by sequence; null when it is in the list already.
template <class T>
std::optional<size_t> SlotBySequence(const std::vector<T*>& list, const T* item) {
    // Binary search, so the item needs its sequence number before this is called.
    auto it = std::lower_bound(list.begin(), list.end(), item,
                               [](const T* x, const T* y) { return x->sequence() < y->sequence(); });
    if (it != list.end() && *it == item) return std::nullopt;
    return static_cast<size_t>(it - list.begin());
}

// A mirrored object has negative scale, which must not turn into negative radii or extents.
Vector3 AbsScale(const Transform& t) {
    const Vector3 s = t.lossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

}  // namespace

PhysicsWorld& PhysicsWorld::Instance() {
    return World::Current().Service<PhysicsWorld>();
}

void PhysicsWorld::OnPhase(FramePhase phase) {
    if (phase == FramePhase::PhysicsStep) Step(world_.time().fixedDeltaTime);
}

void PhysicsWorld::Add(Collider& c) {
    // Zero means not numbered yet. Remove leaves the number alone, so a collider that is enabled
    // again returns to its old place in the order.
    if (c.sequence_ == 0) c.sequence_ = nextSequence_++;
    const std::optional<size_t> slot = SlotBySequence(colliders_, &c);
    if (!slot) return;
    colliders_.insert(colliders_.begin() + static_cast<std::ptrdiff_t>(*slot), &c);
    // Inserted at the same slot as the collider; otherwise later colliders would read their
    // neighbours' cached shapes.
    cache_.insert(cache_.begin() + static_cast<std::ptrdiff_t>(*slot), CachedShape{});
    // BuildShapes compares this counter with the value at its last rebuild to learn that owners_
    // is stale.
    ++ownersChanges_;
}

// Leaves contacts_ alone: the removed collider's pairs are missing from the next step's findings,
// and Step then reports them as exits. Removing a collider that is not listed does nothing.
void PhysicsWorld::Remove(Collider& c) {
    const size_t i = IndexOf(c);
    if (i == colliders_.size()) return;
    colliders_.erase(colliders_.begin() + static_cast<std::ptrdiff_t>(i));
    cache_.erase(cache_.begin() + static_cast<std::ptrdiff_t>(i));
    ++ownersChanges_;
}

// Returns colliders_.size() when the collider is not listed.
size_t PhysicsWorld::IndexOf(const Collider& c) const {
    auto it = std::lower_bound(colliders_.begin(), colliders_.end(), &c,
                               [](const Collider* x, const Collider* y) { return x->sequence_ < y->sequence_; });
    return it != colliders_.end() && *it == &c ? static_cast<size_t>(it - colliders_.begin()) : colliders_.size();
}

void PhysicsWorld::Destroyed(Collider& c) {
    Remove(c);
    // Taken out first, so that a handler destroying more things cannot meet a half-updated list.
    std::vector<Contact> ended;
    std::erase_if(contacts_, [&](const Contact& k) {
        if (k.a != &c && k.b != &c) return false;
        ended.push_back(k);
        return true;
    });
    // Tested after the contacts are erased, so contacts_ keeps no pointer to the collider in this
    // case either.
    if (world_.isQuitting()) return;  // the run is over: nobody to tell
    for (const Contact& k : ended) {
        Collider& other = k.a == &c ? *k.b : *k.a;
        // Only the surviving side is told; the destroyed collider gets no call.
        Deliver(Call::Exit, other, c);
    }
}

void PhysicsWorld::Add(Rigidbody& b) {
    if (b.sequence_ == 0) b.sequence_ = nextSequence_++;
    if (const std::optional<size_t> slot = SlotBySequence(bodies_, &b))
        bodies_.insert(bodies_.begin() + static_cast<std::ptrdiff_t>(*slot), &b);
    ++ownersChanges_;
}

void PhysicsWorld::Remove(Rigidbody& b) {
    std::erase(bodies_, &b);
    ++ownersChanges_;
}

void PhysicsWorld::Destroyed(Rigidbody&) {
    // A disabled body in front of another on the same object hid it from attachedRigidbody().
    ++ownersChanges_;
}

// Each layer has a 32-bit row with one bit per other layer, so both numbers must lie in 0 to 31.
// Both rows change together to give the same answer from either side: ignoring 3 and 5 sets bit 5
// in row 3 and bit 3 in row 5.
void PhysicsWorld::SetIgnore(int a, int b, bool ignore) {
    const uint32_t bitB = 1u << b, bitA = 1u << a;
    if (ignore) {
        ignore_[a] |= bitB;
        ignore_[b] |= bitA;
    } else {
        ignore_[a] &= ~bitB;
        ignore_[b] &= ~bitA;
    }
}

WorldShape PhysicsWorld::ShapeOf(const Collider& c) {
    const Transform& t = *c.transform();
    const Vector3 scale = AbsScale(t);
    const Vector3 center = t.TransformPoint(c.center);
    switch (c.shape_) {
        case Collider::Shape::Sphere: {
            const auto& s = static_cast<const SphereCollider&>(c);
            // A ball cannot stretch, so the largest axis decides: radius 0.5 at scale (1, 2, 3)
            // becomes 1.5.
            return WorldShape::Ball(center, s.radius * std::max({scale.x, scale.y, scale.z}));
        }
        case Collider::Shape::Box: {
            const auto& b = static_cast<const BoxCollider&>(c);
            return WorldShape::Box(center, Vector3::Scale(b.size, scale) * 0.5f, t.rotation());
        }
        case Collider::Shape::Capsule: {
            const auto& k = static_cast<const CapsuleCollider&>(c);
            // The direction is used as a vector index below, so it is forced into range first.
            const int axis = std::clamp(k.direction, 0, 2);
            const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float radius = std::fabs(k.radius) * across;
            // Never below the radius, so the segment between the end centres cannot turn inside
            // out; a capsule that is too short becomes a ball. Radius 0.5 and height 2 at scale 1
            // give a half height of 1 and end centres 0.5 either side of the middle.
            const float halfHeight = std::max(std::fabs(k.height) * scale[axis] * 0.5f, radius);
            Vector3 local;
            local[axis] = 1.0f;
            const Vector3 dir = t.rotation() * local;
            return WorldShape::Capsule(center - dir * (halfHeight - radius),
                                       center + dir * (halfHeight - radius), radius);
        }
    }
    return WorldShape::Ball(center, 0.0f);
}

void PhysicsWorld::Step(float dt) {
    MoveBodies(dt);
    BuildShapes();
    PushOut();
    FindContacts();

    // Enter, stay and exit, in contact order: both lists are sorted, so one merge walk finds them.
    calls_.clear();
    size_t i = 0, j = 0;
    // With old contacts A and C and new ones B and C, the walk yields exit A, enter B, stay C.
    while (i < contacts_.size() || j < found_.size()) {
        if (j == found_.size() || (i < contacts_.size() && contacts_[i] < found_[j])) {
            calls_.push_back({Call::Exit, contacts_[i++]});
        } else if (i == contacts_.size() || found_[j] < contacts_[i]) {
            calls_.push_back({Call::Enter, found_[j++]});
        } else {
            calls_.push_back({Call::Stay, found_[j]});
            ++i;
            ++j;
        }
    }
    // Swapped before any handler runs, so a collider destroyed from here on is looked up among the
    // current contacts; found_ keeps the old storage for reuse.
    contacts_.swap(found_);
    // Handlers may change the world (disable, deactivate, destroy later): every call checks that its
    // receivers are still active, and the pointers stay valid because destruction waits for the frame end.
    auto calls = std::move(calls_);
    // Both sides hear of each contact, the one with the lower sequence first.
    for (const auto& [call, k] : calls) {
        Deliver(call, *k.a, *k.b);
        Deliver(call, *k.b, *k.a);
    }
    // Handed back so that the next step reuses the allocated storage.
    calls_ = std::move(calls);
}

void PhysicsWorld::MoveBodies(float dt) {
    for (Rigidbody* body : bodies_) {
        Transform& t = *body->transform();
        // The exchange empties the request, so it is applied once. Kinematic bodies take these
        // moves too, but skip gravity and velocity below.
        if (body->pendingPosition_) t.SetPosition(*std::exchange(body->pendingPosition_, std::nullopt));
        if (body->pendingRotation_) t.SetRotation(*std::exchange(body->pendingRotation_, std::nullopt));
        if (body->isKinematic) continue;
        // Velocity changes before position: from rest, with gravity -10 and dt 0.02, the body
        // reaches -0.2 and drops 0.004 in this same step.
        if (body->useGravity) body->velocity += gravity * dt;
        if (body->velocity.sqrMagnitude() > 0.0f) t.SetPosition(t.position() + body->velocity * dt);
        const float speed = body->angularVelocity.magnitude();
        // The vector's direction is the axis and its length the rate, so a zero length has no axis
        // to divide out. Multiplying from the left turns the body about world axes.
        if (speed > 0.0f)
            t.SetRotation(Quaternion::AngleAxis(speed * dt, body->angularVelocity / speed) * t.rotation());
    }
}

// Rebuilds the shape only if the transform's version or one of the collider's own values has
// changed. A new collider field that affects ShapeOf must be added to `values`, or edits to it
// will go unnoticed.
const WorldShape& PhysicsWorld::CachedShapeOf(size_t index) const {
    const Collider& c = *colliders_[index];
    // Everything besides the transform that the world shape is made from.
    float values[8] = {c.center.x, c.center.y, c.center.z, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    switch (c.shape_) {
        case Collider::Shape::Sphere: values[3] = static_cast<const SphereCollider&>(c).radius; break;
        case Collider::Shape::Box: {
            const Vector3 size = static_cast<const BoxCollider&>(c).size;
            values[3] = size.x;
            values[4] = size.y;
            values[5] = size.z;
            break;
        }
        case Collider::Shape::Capsule: {
            const auto& k = static_cast<const CapsuleCollider&>(c);
            values[3] = k.radius;
            values[4] = k.height;
            // Copied as raw bits, because the values are compared byte by byte and not as numbers.
            std::memcpy(&values[5], &k.direction, sizeof k.direction);
            break;
        }
    }
    CachedShape& cached = cache_[index];
    const uint64_t version = c.transform()->worldVersion();
    if (cached.worldVersion != version || std::memcmp(cached.values, values, sizeof values) != 0) {
        cached.worldVersion = version;
        std::memcpy(cached.values, values, sizeof values);
        cached.shape = ShapeOf(c);
    }
    return cached.shape;
}

WorldShape PhysicsWorld::ShapeInUse(const Collider& c) const {
    const size_t i = IndexOf(c);
    SY_ASSERT(i < colliders_.size(), "ShapeInUse of a collider that takes no part");
    return i < colliders_.size() ? CachedShapeOf(i) : ShapeOf(c);
}

void PhysicsWorld::BuildShapes() {
    const size_t n = colliders_.size();
    // These are copies because PushOut shifts them, while cache_ must keep matching the transforms
    // it was built from.
    shapes_.resize(n);
    for (size_t i = 0; i < n; ++i)
        shapes_[i] = CachedShapeOf(i);
    const uint64_t parents = Transform::parentEpoch();
    // Looking up an owner searches the parents, so the list is kept until a collider or body comes
    // or goes, or the parent epoch differs.
    if (ownersBuiltAt_ != ownersChanges_ || ownersParentEpoch_ != parents || owners_.size() != n) {
        owners_.resize(n);
        for (size_t i = 0; i < n; ++i)
            owners_[i] = colliders_[i]->attachedRigidbody();
        ownersBuiltAt_ = ownersChanges_;
        ownersParentEpoch_ = parents;
    }
}

void PhysicsWorld::PushOut() {
    for (Rigidbody* body : bodies_) {
        if (body->isKinematic) continue;
        Vector3 total;
        for (int iteration = 0; iteration < kPushIterations; ++iteration) {
            bool moved = false;
            for (size_t s = 0; s < colliders_.size(); ++s) {
                if (owners_[s] != body || colliders_[s]->isTrigger) continue;
                const int layer = colliders_[s]->sceneObject()->layer();
                for (size_t k = 0; k < colliders_.size(); ++k) {
                    Rigidbody* owner = owners_[k];
                    // Bodies are pushed only by scenery and kinematic bodies; two non-kinematic
                    // bodies pass through each other.
                    if (colliders_[k]->isTrigger || (owner && !owner->isKinematic) || owner == body) continue;
                    if (!LayersCollide(layer, colliders_[k]->sceneObject()->layer())) continue;
                    if (!shapes_[s].bounds.Intersects(shapes_[k].bounds)) continue;
                    Penetration p;
                    if (!Overlap(shapes_[s], shapes_[k], &p) || p.depth <= kPushSlop) continue;
                    const Vector3 delta = p.normal * p.depth;
                    // The body moves as a whole, triggers included, so the later tests here and in
                    // FindContacts see the corrected place.
                    for (size_t m = 0; m < colliders_.size(); ++m)
                        if (owners_[m] == body) shapes_[m].Translate(delta);
                    total += delta;
                    // Removes just the part of the velocity that points into the surface: (3, -2,
                    // 0) against normal (0, 1, 0) becomes (3, 0, 0), so the body slides on.
                    const float into = Vector3::Dot(body->velocity, p.normal);
                    if (into < 0.0f) body->velocity -= p.normal * into;
                    moved = true;
                }
            }
            if (!moved) break;
        }
        // The transform is written once with the summed pushes; until then only shapes_ has moved.
        if (total.sqrMagnitude() > 0.0f) {
            Transform& t = *body->transform();
            t.SetPosition(t.position() + total);
        }
    }
}

void PhysicsWorld::FindContacts() {
    found_.clear();
    const size_t n = colliders_.size();
    for (size_t i = 0; i < n; ++i) {
        Rigidbody* bodyI = owners_[i];
        // Scenery never starts a pair, so the j loop runs over the whole list to meet scenery on
        // either side of i.
        if (!bodyI) continue;
        Collider* ci = colliders_[i];
        const int layer = ci->sceneObject()->layer();
        for (size_t j = 0; j < n; ++j) {
            if (j == i) continue;
            Rigidbody* bodyJ = owners_[j];
            if (bodyJ == bodyI) continue;
            if (bodyJ && j < i) continue;  // a pair of two bodies is found from its lower side
            Collider* cj = colliders_[j];
            if (!ci->isTrigger && !cj->isTrigger) continue;
            if (!LayersCollide(layer, cj->sceneObject()->layer())) continue;
            if (!shapes_[i].bounds.Intersects(shapes_[j].bounds)) continue;
            if (!Overlap(shapes_[i], shapes_[j])) continue;
            // The lower sequence goes first, so a pair compares equal from step to step whichever
            // side found it.
            found_.push_back(ci->sequence_ < cj->sequence_ ? Contact{ci, cj} : Contact{cj, ci});
        }
    }
    // The merge walk in Step relies on this order.
    std::sort(found_.begin(), found_.end());
}

void PhysicsWorld::Deliver(Call call, Collider& self, Collider& other) {
    SceneObject* object = self.sceneObject();
    // Only the receiver is checked, so it still hears of an exit when the other collider's object
    // was deactivated.
    if (!object || !object->IsAlive() || !object->activeInHierarchy()) return;
    DeliverToObject(call, *object, other);
    // Asked afresh instead of read from owners_, since handlers may have changed the bodies
    // meanwhile. A body on a parent object hears the call after the collider's own object.
    if (Rigidbody* body = self.attachedRigidbody(); body && body->sceneObject() != object)
        DeliverToObject(call, *body->sceneObject(), other);
}

void PhysicsWorld::DeliverToObject(Call call, SceneObject& object, Collider& other) {
    // A snapshot: handlers may add components to the object. The lists are kept from call to call
    // (one per level of handlers that deliver again) so that a delivery allocates nothing.
    if (receiverDepth_ == receiverLists_.size()) receiverLists_.emplace_back();
    // This reference must stay valid while a nested delivery appends to receiverLists_.
    std::vector<Component*>& receivers = receiverLists_[receiverDepth_++];
    receivers.clear();
    for (const auto& c : object.components())
        receivers.push_back(c.get());
    for (Component* c : receivers) {
        // Checked just before each call, since an earlier handler in this loop may have disabled
        // or destroyed the component.
        if (!c->IsAlive() || !c->IsActiveAndEnabled()) continue;
        switch (call) {
            case Call::Enter:
                TriggerCalls::Enter(*c, other);
                break;
            case Call::Stay:
                TriggerCalls::Stay(*c, other);
                break;
            case Call::Exit:
                TriggerCalls::Exit(*c, other);
                break;
        }
    }
    --receiverDepth_;
}

}  // namespace internal
}  // namespace engine
