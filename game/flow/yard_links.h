#pragma once

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/scene/component.h"

namespace DrovaneTools::VirtualJoysticks {
class VirtualJoystick;
}

namespace StorageYard {

class CameraSystem;
class PlayerController;

// Joins objects that the yard places from separate templates, which cannot name each other: the
// player walks with the scene's joystick and the camera rig follows the player.
class YardLinks : public engine::Component {
public:
    // Before the linked components' own creation handlers.
    static constexpr int kExecutionOrder = -2000;

    engine::Ref<PlayerController> player;
    engine::Ref<DrovaneTools::VirtualJoysticks::VirtualJoystick> joystick;
    engine::Ref<CameraSystem> cameraSystem;

    static void Reflect(engine::TypeBuilder<YardLinks>& t);

protected:
    void OnCreate() override;
};

}  // namespace StorageYard
