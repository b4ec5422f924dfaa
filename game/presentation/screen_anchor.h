#pragma once

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/math/vector3.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace StorageYard {

// Keeps a UI object over a point of the world (a price over its pad, a prompt over its storage):
// after every frame's updates it moves to where the main camera shows target + worldOffset. Behind
// the camera, without one, or while a camera drawn over the main one covers the whole screen, it is
// moved off the screen. With `keepInSafeArea` its rectangle is pushed back inside the safe area
// (less the banner) where it would run over an edge; a tutorial prompt on the same object learns
// the world point it stands for.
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
    void OnEnable() override { Refresh(); }
    void AfterUpdate() override { Refresh(); }

private:
    void KeepInSafeArea();
};

}  // namespace StorageYard
