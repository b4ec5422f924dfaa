#pragma once

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace engine {
class RectTransform;
}

namespace DrovaneTools::VirtualJoysticks {

class VirtualJoystick;

// Draws a VirtualJoystick and tells it where it rests. The joystick finds the first skin on its
// object or its active children at creation and calls it at activation, touch down, every frame,
// touch up and deactivation.
class Skin : public engine::Component {
public:
    engine::Ref<VirtualJoystick> virtualJoystick;

    virtual void Initialize(VirtualJoystick* _virtualJoystick);
    virtual void OnInitialize() = 0;
    virtual void OnActivate() = 0;
    virtual void OnDown() = 0;
    virtual void OnUpdate() = 0;
    virtual void OnUp() = 0;
    virtual void OnDeactivate() = 0;
    // The UI rectangle whose position is the joystick's rest position.
    virtual engine::RectTransform* InitialPosition() = 0;
};

}  // namespace DrovaneTools::VirtualJoysticks
