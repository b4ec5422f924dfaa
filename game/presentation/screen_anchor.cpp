#include "game/presentation/screen_anchor.h"

#include "engine/render/camera.h"
#include "engine/platform/screen.h"
#include "engine/render/render_system.h"
#include "engine/ui/rect_transform.h"
#include "game/presentation/tutorial_prompt.h"
#include "toolkit/menu_manager/utils/safe_area.h"

namespace StorageYard {

namespace {

// A camera drawn later over the whole screen, clearing it (the estimation minigame's view), hides
// the main camera's picture, and with it what is anchored in that picture.
bool Covered(const engine::Camera& main) {
    const engine::RenderSystem* cameras = engine::RenderSystem::Find();
    if (!cameras) return false;
    // By reference: this runs for every anchor every frame.
    for (const engine::Camera* other : cameras->cameras()) {
        if (other == &main || other->depth <= main.depth) continue;
        const engine::Rect& r = other->rect;
        if (other->clearFlags == engine::CameraClearFlags::SolidColor && r.x <= 0.0f && r.y <= 0.0f &&
            r.x + r.width >= 1.0f && r.y + r.height >= 1.0f)
            return true;
    }
    return false;
}

}  // namespace

std::optional<ScreenAnchor::Placement> ScreenAnchor::Inputs(const engine::Camera* camera,
                                                             const engine::Transform* at, bool covered) const {
    Placement in;
    if (at) {
        in.target = at;
        in.targetVersion = at->worldVersion();
    }
    in.worldOffset = worldOffset;
    if (camera) {
        if (camera->hasCustomMatrices()) return std::nullopt;
        in.camera = camera;
        in.cameraVersion = camera->transform()->worldVersion();
        in.fieldOfView = camera->fieldOfView;
        in.nearClip = camera->nearClipPlane;
        in.farClip = camera->farClipPlane;
        in.orthographicSize = camera->orthographicSize;
        in.orthographic = camera->orthographic;
        in.covered = covered;
        in.viewport = camera->rect;
    }
    in.screenWidth = engine::Screen::width();
    in.screenHeight = engine::Screen::height();
    in.keepInSafeArea = keepInSafeArea;
    if (keepInSafeArea) {
        in.safeArea = engine::Screen::safeArea();
        in.banner = DrovaneTools::Menus::Utils::SafeArea::adsHeight;
        if (const engine::RectTransform* rt = GetComponent<engine::RectTransform>()) in.rect = rt->rect();
    }
    in.ownVersion = transform()->worldVersion();
    return in;
}

void ScreenAnchor::Refresh() {
    const engine::Camera* camera = engine::Camera::main();
    const engine::Transform* at = target.Get();
    if (at) {
        if (TutorialPrompt* prompt = GetComponent<TutorialPrompt>()) prompt->worldPoint = at->position() + worldOffset;
    }
    const bool covered = camera && Covered(*camera);
    // The camera or the target moves on most frames: they are looked at first, and the rest of what
    // the placement depends on is only gathered once they have stood still since the last one.
    const uint64_t cameraVersion = camera ? camera->transform()->worldVersion() : 0;
    const uint64_t targetVersion = at ? at->worldVersion() : 0;
    const bool still = camera == lastCamera_ && cameraVersion == lastCameraVersion_ && at == lastTarget_ &&
                       targetVersion == lastTargetVersion_ && placedOnce_;
    // Nothing it depends on has changed, and nothing else has moved it: it stands where it would go.
    if (still && placed_ && placed_ == Inputs(camera, at, covered)) return;

    engine::Vector3 screen{-100000.0f, -100000.0f, 0.0f};
    bool shown = false;
    if (camera && at && !covered) {
        const engine::Vector3 p = camera->WorldToScreenPoint(at->position() + worldOffset);
        if (p.z > 0.0f) {
            screen = {p.x, p.y, 0.0f};
            shown = true;
        }
    }
    transform()->SetPosition(screen);
    if (shown && keepInSafeArea) KeepInSafeArea();
    placed_.reset();
    if (still) placed_ = Inputs(camera, at, covered);
    placedOnce_ = true;
    lastCamera_ = camera;
    lastCameraVersion_ = cameraVersion;
    lastTarget_ = at;
    lastTargetVersion_ = targetVersion;
}

void ScreenAnchor::KeepInSafeArea() {
    const engine::RectTransform* rt = GetComponent<engine::RectTransform>();
    if (!rt) return;
    engine::Rect area = engine::Screen::safeArea();
    const float banner = DrovaneTools::Menus::Utils::SafeArea::adsHeight;
    area.y += banner;
    area.height -= banner;
    const engine::Rect r = rt->WorldRect();
    // Along each axis: inside when it fits, else centred on the area.
    auto shift = [](float lo, float hi, float areaLo, float areaHi) {
        if (hi - lo > areaHi - areaLo) return (areaLo + areaHi - lo - hi) * 0.5f;
        if (lo < areaLo) return areaLo - lo;
        if (hi > areaHi) return areaHi - hi;
        return 0.0f;
    };
    const float dx = shift(r.xMin(), r.xMax(), area.xMin(), area.xMax());
    const float dy = shift(r.yMin(), r.yMax(), area.yMin(), area.yMax());
    if (dx != 0.0f || dy != 0.0f) transform()->SetPosition(transform()->position() + engine::Vector3(dx, dy, 0.0f));
}

}  // namespace StorageYard

SY_REGISTER_TYPE(StorageYard::ScreenAnchor);
