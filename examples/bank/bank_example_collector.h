#pragma once

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/scene/component.h"
#include "toolkit/effects/i_collecter.h"
#include "toolkit/virtual_joysticks/virtual_joystick.h"

namespace DrovaneTools::Examples {

// Walks the example's yard with the joystick and picks up what it touches.
class BankExampleCollector : public engine::Component, public Effects::ICollecter {
public:
    engine::Ref<VirtualJoysticks::VirtualJoystick> joystick;
    float speed = 4.0f;  // units per second at full tilt
    float bound = 4.5f;  // the yard is a square of twice this side

    // Gives the object the body and the small sphere that the pickups' triggers hear.
    void AddBody(float radius);

    void Collect(Effects::Collectible& collectible) override;
    engine::Vector3 Position() const override;

    static void Reflect(engine::TypeBuilder<BankExampleCollector>& t);

protected:
    void PhysicsUpdate() override;
};

}  // namespace DrovaneTools::Examples
