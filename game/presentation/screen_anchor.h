#pragma once

#include <optional>

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/math/math.h"
#include "engine/math/vector3.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace engine {
class Camera;
}

namespace StorageYard {

// Keeps a UI object over a point of the world (a price over its pad, a prompt over its storage):
// after every frame's updates it moves to where the main camera shows target + worldOffset. Behind
// the camera, without one, or while a camera drawn over the main one covers the whole screen, it is
// moved off the screen. With `keepInSafeArea` its rectangle is pushed back inside the safe area
// (less the banner) where it would run over an edge; a tutorial prompt on the same object learns
// the world point it stands for. The placement is worked out again only when something it depends on
// has changed: the target's point, the camera, the screen, the safe area or the object itself.
class ScreenAnchor : public engine::Component {
public:
    static constexpr int kExecutionOrder = 500;  // after everything that moves the target or the camera

    engine::Ref<engine::Transform> target;
    engine::Vector3 worldOffset;
    bool keepInSafeArea = false;

    // Places the object now (also called every frame).
    void Refresh();

    static void Reflect(engine::TypeBuilder<ScreenAnchor>& t) {
        t.Field("target", &ScreenAnchor::target)
            .Field("worldOffset", &ScreenAnchor::worldOffset)
            .Field("keepInSafeArea", &ScreenAnchor::keepInSafeArea);
    }

protected:
    void OnEnable() override {
        placed_.reset();
        Refresh();
    }
    void AfterUpdate() override { Refresh(); }

private:
    // Everything the placement is computed from, compared bit for bit.
    struct Inputs {
        const engine::Camera* camera = nullptr;
        uint64_t cameraId = 0;
        bool covered = false;
        engine::Matrix4x4 cameraWorld;
        std::optional<engine::Matrix4x4> customView, customProjection;
        float fieldOfView = 0, nearClip = 0, farClip = 0, orthographicSize = 0;
        bool orthographic = false;
        engine::Rect viewport;
        int screenWidth = 0, screenHeight = 0;
        const engine::Transform* target = nullptr;
        uint64_t targetId = 0;
        engine::Vector3 point;  // target + worldOffset
        bool keepInSafeArea = false;
        engine::Rect safeArea;
        float banner = 0;
        engine::Rect localRect;
        bool operator==(const Inputs& other) const;
    };
    struct Placed {
        Inputs inputs;
        engine::Matrix4x4 world;  // this object's world matrix as placed
    };

    void KeepInSafeArea();

    std::optional<Placed> placed_;
};

}  // namespace StorageYard
