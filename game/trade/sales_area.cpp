#include "game/trade/sales_area.h"

#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "game/trade/camera_system.h"

namespace StorageYard {

void SalesArea::OnTriggerEnter(engine::Collider& other) {
    if (!triggeringLayers.Contains(other.sceneObject()->layer())) return;
    if (CameraSystem* rig = CameraSystem::Instance()) rig->target = cameraTarget;
    onEnter.Invoke();
}

// Every exit switches back, even while another triggering collider is still inside.
void SalesArea::OnTriggerExit(engine::Collider& other) {
    if (!triggeringLayers.Contains(other.sceneObject()->layer())) return;
    if (CameraSystem* rig = CameraSystem::Instance()) rig->SetTargetToPlayer();
}

SY_REGISTER_TYPE(SalesArea);

}  // namespace StorageYard
