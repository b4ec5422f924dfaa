/*
 * Sets up a camera on its own object from the authored fields and converts world points to picture
 * pixels. The fields are copied once, in OnCreate, so changing them later does not reach the
 * camera.
 */
#include "game/minigame/minigame_camera.h"

#include "engine/platform/screen.h"
#include "engine/scene/scene_object.h"

namespace StorageYard {

void MinigameCamera::Reflect(engine::TypeBuilder<MinigameCamera>& t) {
    t.Field("fieldOfView", &MinigameCamera::fieldOfView)
        .Field("background", &MinigameCamera::background)
        .Field("depth", &MinigameCamera::depth)
        .Field("nearClipPlane", &MinigameCamera::nearClipPlane)
        .Field("farClipPlane", &MinigameCamera::farClipPlane);
}

void MinigameCamera::OnCreate() {
    engine::Camera* view = GetComponent<engine::Camera>();
    if (!view) view = sceneObject()->AddComponent<engine::Camera>();
    view->fieldOfView = fieldOfView;
    view->backgroundColor = background;
    view->clearFlags = engine::CameraClearFlags::SolidColor;
    view->depth = depth;
    view->nearClipPlane = nearClipPlane;
    view->farClipPlane = farClipPlane;
    // The yard's camera stays the one that touches and screen anchors follow.
    view->isMainCamera = false;
    camera_ = view;
}

engine::Vector3 MinigameCamera::WorldToPicturePoint(engine::Vector3 world) const {
    const engine::Camera* view = camera_.Get();
    if (!view) return engine::Vector3::zero;
    engine::Vector3 p = view->WorldToScreenPoint(world);
    // Moves the origin from the screen's left edge to the picture's. On a screen 1080 wide that
    // edge is at (1080 - 2048) / 2 = -484, so mid-screen x 540 becomes 1024, the picture's middle.
    p.x -= (float(engine::Screen::width()) - kPictureWidth) * 0.5f;
    return p;
}

}  // namespace StorageYard

SY_REGISTER_TYPE(StorageYard::MinigameCamera);
