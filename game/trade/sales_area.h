#pragma once

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/data/scene_event.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace StorageYard {

// A trigger volume around the sales slots: while the player is inside, the camera frames the slots,
// so that buyers and money packs are in view.
class SalesArea : public engine::Component {
public:
    engine::LayerMask triggeringLayers;
    engine::Ref<engine::Transform> cameraTarget;
    engine::SceneEvent onEnter;

    static void Reflect(engine::TypeBuilder<SalesArea>& t) {
        t.Field("triggeringLayers", &SalesArea::triggeringLayers)
            .Field("cameraTarget", &SalesArea::cameraTarget)
            .Field("onEnter", &SalesArea::onEnter);
    }

protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace StorageYard
