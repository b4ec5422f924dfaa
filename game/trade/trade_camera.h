#pragma once

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/math/color.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"

namespace StorageYard {

// The view of the camera rig: puts a perspective camera on its object at creation, so that the rig
// template can be authored in data.
class TradeCamera : public engine::Component {
public:
    float fieldOfView = 40.0f;  // vertical, degrees
    engine::Color background{0.55f, 0.78f, 0.95f, 1.0f};

    engine::Camera* camera() const { return camera_.Get(); }

    static void Reflect(engine::TypeBuilder<TradeCamera>& t) {
        t.Field("fieldOfView", &TradeCamera::fieldOfView).Field("background", &TradeCamera::background);
    }

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::Camera> camera_;
};

}  // namespace StorageYard
