/*
 * Moves a scene object across a square yard from a virtual joystick, once per physics step, and
 * can give it a kinematic body with a sphere collider. Each step starts from the transform's
 * current position, so the component keeps no position of its own.
 */
#include "examples/bank/bank_example_collector.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace DrovaneTools::Examples {

void BankExampleCollector::Reflect(engine::TypeBuilder<BankExampleCollector>& t) {
    t.Field("joystick", &BankExampleCollector::joystick)
        .Field("speed", &BankExampleCollector::speed)
        .Field("bound", &BankExampleCollector::bound);
}

void BankExampleCollector::AddBody(float radius) {
    sceneObject()->AddComponent<engine::Rigidbody>()->isKinematic = true;
    auto* sphere = sceneObject()->AddComponent<engine::SphereCollider>();
    sphere->radius = radius;
    // Raised by its own radius, the sphere rests on the object's origin instead of being centred
    // on it.
    sphere->center = {0, radius, 0};
}

void BankExampleCollector::Collect(Effects::Collectible&) {}

engine::Vector3 BankExampleCollector::Position() const {
    return transform()->position() + engine::Vector3(0, 0.3f, 0);
}

void BankExampleCollector::PhysicsUpdate() {
    const VirtualJoysticks::VirtualJoystick* stick = joystick.Get();
    if (!stick) return;
    const engine::Vector2 input = stick->Input();
    engine::Vector3 p = transform()->position();
    const float step = speed * engine::Time::fixedDeltaTime();
    // Each axis is clamped separately, so a walker pushed against one edge still slides along it.
    // The bound must not be negative, or std::clamp's limits would be reversed.
    p.x = std::clamp(p.x + input.x * step, -bound, bound);
    p.z = std::clamp(p.z + input.y * step, -bound, bound);
    transform()->SetPosition(p);
}

SY_REGISTER_TYPE(BankExampleCollector);

}  // namespace DrovaneTools::Examples
