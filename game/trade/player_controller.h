#pragma once

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/component.h"
#include "toolkit/tessel/tessel.h"
#include "toolkit/virtual_joysticks/virtual_joystick.h"

namespace StorageYard {

// Moves the character's body with the joystick at every physics step and collects the money packs
// it touches.
class PlayerController : public engine::Component {
public:
    float moveSpeed = 2.0f;     // at full deflection, units per second
    float velocityLerp = 0.2f;  // share of the way to the target velocity per physics step
    engine::Ref<DrovaneTools::VirtualJoysticks::VirtualJoystick> joystick;

    // The body on this object, looked up on first use (again if it was destroyed).
    engine::Rigidbody* Rigidbody();

    static void Reflect(engine::TypeBuilder<PlayerController>& t) {
        using DrovaneTools::Tessel::Tessel;
        t.Field("moveSpeed", &PlayerController::moveSpeed)
            .Attr(Tessel::Command(0.0f, 10.0f))
            .Field("velocityLerp", &PlayerController::velocityLerp)
            .Attr(Tessel::Command(0.02f, 1.0f))
            .Field("joystick", &PlayerController::joystick);
    }

protected:
    void PhysicsUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Ref<engine::Rigidbody> rigidbody_;
};

}  // namespace StorageYard
