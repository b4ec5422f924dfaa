/*
 * Reuses the camera already on the object or adds one, then overwrites its field of view and
 * background with the authored values.
 */
#include "game/trade/trade_camera.h"

#include "engine/scene/scene_object.h"

namespace StorageYard {

void TradeCamera::OnCreate() {
    engine::Camera* view = GetComponent<engine::Camera>();
    if (!view) view = sceneObject()->AddComponent<engine::Camera>();
    view->fieldOfView = fieldOfView;
    view->backgroundColor = background;
    camera_ = view;
}

SY_REGISTER_TYPE(TradeCamera);

}  // namespace StorageYard
