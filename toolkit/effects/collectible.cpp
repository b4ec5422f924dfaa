/*
 * Turns trigger events and physics steps into a single payout per pickup. Entering and leaving the
 * trigger only updates the remembered collector; PhysicsUpdate reads it and either collects at
 * once or moves the object closer. Collect then runs the callbacks and destroys the object.
 * Initialize has to run before any of this, since it creates the trigger sphere and the speed
 * curve.
 */
#include "toolkit/effects/collectible.h"

#include "engine/core/time.h"
#include "engine/math/quaternion.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace DrovaneTools::Effects {

void Collectible::Reflect(engine::TypeBuilder<Collectible>& t) {
    t.Field("mode", &Collectible::mode)
        .Field("radius", &Collectible::radius)
        .Field("speed", &Collectible::speed)
        .Field("distanceThreshold", &Collectible::distanceThreshold)
        .Field("visuals", &Collectible::visuals);
}

ICollecter* Collectible::collecter() const {
    // The Ref holds a Component, so the interface is recovered by a cast, which gives null for an
    // empty Ref.
    return dynamic_cast<ICollecter*>(collecter_.Get());
}

void Collectible::Initialize() {
    auto* sphere = sceneObject()->AddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = radius;
    col = sphere;
    acceleration = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    sceneObject()->SetName("Collectible");
}

void Collectible::CreateVisuals(const engine::ObjectTemplate* visualTemplate) {
    if (engine::SceneObject* old = visuals.Get()) world().Destroy(old);
    visuals.Reset();
    if (visualTemplate) visuals = visualTemplate->Instantiate(transform());
}

void Collectible::SetVisuals(engine::SceneObject* visual) {
    // Passing the visual that is already set must not destroy it, hence the comparison; null only
    // removes the old one.
    if (engine::SceneObject* old = visuals.Get(); old && old != visual) world().Destroy(old);
    visuals = visual;
    if (!visual) return;
    visual->transform()->SetParent(transform());
    visual->transform()->SetLocalPosition(engine::Vector3::zero);
    visual->transform()->SetLocalRotation(engine::Quaternion::identity);
}

ICollecter* Collectible::CollecterOf(engine::Collider& other, engine::Component*& component) {
    ICollecter* found = other.sceneObject()->GetComponent<ICollecter>();
    component = dynamic_cast<engine::Component*>(found);
    // A collector that is not a component counts as none, because collecter_ could not refer to
    // it.
    return component ? found : nullptr;
}

void Collectible::OnTriggerEnter(engine::Collider& other) {
    engine::Component* component = nullptr;
    if (CollecterOf(other, component)) collecter_ = component;
}

void Collectible::OnTriggerExit(engine::Collider& other) {
    engine::Component* component = nullptr;
    // Only the remembered collector clears the reference: if a second one entered after the first,
    // the first one leaving changes nothing.
    if (CollecterOf(other, component) && component == collecter_.Get()) collecter_.Reset();
}

void Collectible::PhysicsUpdate() {
    ICollecter* target = collecter();
    if (!target || collected_) return;
    if (mode == Mode::INSTANT) {
        Collect();
        return;
    }
    const engine::Vector3 here = transform()->position();
    const engine::Vector3 to = target->Position() - here;
    const float d = to.magnitude();
    // With a positive threshold this also catches a distance of zero, which the division by d
    // below could not take.
    if (d < distanceThreshold) {
        Collect();
        return;
    }
    const float closeness = radius > 0.0f ? 1.0f - d / radius : 1.0f;
    // With radius 2 and distance 1 the closeness is 0.5; a curve value of 0.5 there, speed 4 and a
    // 0.02 s step move the pickup 0.04 units.
    const float step = acceleration.Evaluate(closeness) * engine::Time::fixedDeltaTime() * speed;
    transform()->SetPosition(here + to / d * step);
}

void Collectible::Collect() {
    if (collected_) return;
    // Set before the callbacks run, so one that calls Collect again returns at once.
    collected_ = true;
    // Taken first: a callback that adds another must not run it in this collection.
    const std::vector<std::function<void()>> callbacks = onCollected;
    for (const auto& callback : callbacks)
        if (callback) callback();
    Destroy();
}

void Collectible::Destroy() {
    world().Destroy(sceneObject());
}

SY_REGISTER_TYPE(Collectible);

}  // namespace DrovaneTools::Effects
