#pragma once

#include "engine/vcam/virtual_camera_base.h"

namespace engine {

// Orbits the follow target on three rigs (top, middle, bottom rings of a height and radius above the
// target) and looks at the look-at target (the follow target when there is none). The x axis is the
// angle around the target, the y axis picks the height between the rigs: 0 bottom, 0.5 middle, 1 top.
class FreeLookCamera : public VirtualCameraBase {
public:
    struct Orbit {
        float height = 0.0f;
        float radius = 1.0f;

        static void Reflect(TypeBuilder<Orbit>& t) {
            t.Field("height", &Orbit::height).Field("radius", &Orbit::radius);
        }
    };

    Ref<Transform> follow;
    Ref<Transform> lookAt;
    Orbit topRig{4.5f, 1.75f};
    Orbit middleRig{2.5f, 3.0f};
    Orbit bottomRig{0.4f, 1.3f};
    float xAxisValue = 0.0f;  // degrees around the target; 0 stands on its -z side
    float xAxisSpeed = 0.0f;  // degrees per second the orbit turns by itself
    float yAxisValue = 0.5f;  // 0..1
    float damping = 0.0f;     // seconds, as for the plain camera
    float fieldOfView = 60.0f;

    // Height and radius at a y-axis value, between the neighbouring rigs.
    Orbit OrbitAt(float y) const;

    static void Reflect(TypeBuilder<FreeLookCamera>& t);

protected:
    CameraState ComputeState(float deltaTime, bool hasPrevious) override;
};

}  // namespace engine

SY_NESTED_TYPE_NAME(engine::FreeLookCamera::Orbit, "engine.FreeLookCamera+Orbit");
