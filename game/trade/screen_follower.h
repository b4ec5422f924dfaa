#pragma once

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/math/vector3.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace StorageYard {

// Keeps a UI element over a point of the 3D world (the main camera's view of `target` + `offset`),
// for prompts and labels that belong to a scene object. While the point is behind the camera the
// element is moved off screen.
class ScreenFollower : public engine::Component {
public:
    static constexpr int kExecutionOrder = 500;  // after everything that moves the target

    engine::Ref<engine::Transform> target;
    engine::Vector3 offset;

    static void Reflect(engine::TypeBuilder<ScreenFollower>& t) {
        t.Field("target", &ScreenFollower::target).Field("offset", &ScreenFollower::offset);
    }

protected:
    void AfterUpdate() override;
};

}  // namespace StorageYard
