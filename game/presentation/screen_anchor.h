#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/math/rect.h"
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
// the world point it stands for. The placement is worked out again only when something it depends
// on has changed (the target's or the camera's world version, the lens, the screen, the safe area,
// the rectangle, or the object itself).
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
        placedOnce_ = false;
        placed_.reset();
        Refresh();
    }
    void AfterUpdate() override { Refresh(); }

private:
    // Everything a placement was made from, and this object's world version once placed.
    struct Placement {
        const engine::Transform* target = nullptr;
        uint64_t targetVersion = 0;
        engine::Vector3 worldOffset;
        const engine::Camera* camera = nullptr;
        uint64_t cameraVersion = 0;
        float fieldOfView = 0, nearClip = 0, farClip = 0, orthographicSize = 0;
        bool orthographic = false;
        bool covered = false;
        engine::Rect viewport;
        int screenWidth = 0, screenHeight = 0;
        bool keepInSafeArea = false;
        engine::Rect safeArea;
        float banner = 0;
        engine::Rect rect;
        uint64_t ownVersion = 0;
        bool operator==(const Placement&) const = default;
    };
    // Null when the camera's matrices are set by hand: those are not versioned, so never kept.
    std::optional<Placement> Inputs(const engine::Camera* camera, const engine::Transform* at, bool covered) const;
    void KeepInSafeArea();

    // The camera and target of the last placement; all of its inputs only when they had not moved
    // since the one before.
    bool placedOnce_ = false;
    const engine::Camera* lastCamera_ = nullptr;
    const engine::Transform* lastTarget_ = nullptr;
    uint64_t lastCameraVersion_ = 0, lastTargetVersion_ = 0;
    std::optional<Placement> placed_;
};

}  // namespace StorageYard
