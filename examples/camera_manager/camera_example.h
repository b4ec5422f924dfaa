#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/ui/text.h"
#include "engine/vcam/camera_blend_definition.h"
#include "toolkit/camera_manager/managed_camera.h"
#include "toolkit/camera_manager/shake.h"

namespace DrovaneTools::Examples {

// The camera example's panel: four managed cameras of different kinds, buttons that transition to
// them (with each blend style, or by speed) and buttons that play the shakes. It owns the set's
// materials so they go with the world.
class CameraExample : public engine::Component {
public:
    std::vector<engine::Ref<Cameras::ManagedCamera>> cameras;  // in button order
    std::vector<std::string> labels;                           // what each one is called on screen
    std::vector<std::string> kinds;                            // the kind of virtual camera it wraps
    engine::Ref<Cameras::Shake> bump;
    engine::Ref<Cameras::Shake> rumble;
    engine::Ref<engine::Text> status;
    std::vector<std::unique_ptr<engine::Material>> materials;

    // Transitions to camera index with the camera's (or the manager's) default transition.
    void Show(int index);
    // To the next camera with that style over the example's blend time.
    void ShowNextWithStyle(engine::BlendStyle style);
    void ShowNextBySpeed();
    void PlayBump();
    void PlayRumble();
    void StopShakes();

    static constexpr float kStyleBlendTime = 1.5f;
    static constexpr float kSpeed = 6.0f;          // units per second
    static constexpr float kMaxSpeedBlend = 4.0f;  // seconds

protected:
    void Update() override;

private:
    int Next() const;

    int shown_ = 0;
    std::string lastAction_ = "at start";
};

}  // namespace DrovaneTools::Examples
