/*
 * Keeps cameras and lights registered with the render system while they are enabled, and converts
 * points between the world, the viewport and screen pixels. The conversions go through
 * worldToCameraMatrix() and projectionMatrix(), so a matrix set by hand takes effect in all of
 * them. Both matrices are cached in mutable members by const methods, the view keyed on the
 * transform's world version and the projection on the lens values.
 */
#include "engine/render/camera.h"

#include <cmath>
#include <cstring>

#include "engine/platform/screen.h"
#include "engine/render/render_system.h"
#include "engine/scene/transform.h"

namespace engine {

Camera* Camera::main() {
    RenderSystem* rs = RenderSystem::Find();
    if (!rs) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : rs->cameras()) {
        if (c->isMainCamera) return c;
        if (!first) first = c;
    }
    return first;
}

std::vector<Camera*> Camera::allCameras() {
    RenderSystem* rs = RenderSystem::Find();
    return rs ? rs->cameras() : std::vector<Camera*>{};
}

void Camera::OnEnable() {
    RenderSystem::Of(world()).Add(this);
}
void Camera::OnDisable() {
    if (RenderSystem* rs = RenderSystem::Find()) rs->Remove(this);
}

Rect Camera::pixelRect() const {
    const float w = float(Screen::width()), h = float(Screen::height());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}
int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}
float Camera::aspect() const {
    const Rect r = pixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Vector3 Camera::position() const {
    return transform()->position();
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    if (customView_) return *customView_;
    const uint64_t version = transform()->worldVersion();
    if (viewVersion_ == version) return view_;
    // Camera space looks down -Z as GL expects; our cameras look along their forward (+Z).
    const Matrix4x4 rigid = Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one);
    // The transform's scale is left out, so scaling the object does not change the view. A point 5
    // units ahead has z = 5 after the rigid inverse and -5 after the flip.
    view_ = Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * rigid.inverse();
    viewVersion_ = version;
    return view_;
}

Matrix4x4 Camera::projectionMatrix() const {
    if (customProjection_) return *customProjection_;
    // Storing the flag as an int makes six four-byte members with no padding, so memcmp sees only
    // real values.
    const Lens lens{fieldOfView, orthographicSize, aspect(), nearClipPlane, farClipPlane, orthographic ? 1 : 0};
    if (lensValid_ && std::memcmp(&lens, &lens_, sizeof lens) == 0) return projection_;
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * lens.aspect;
        projection_ = Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    } else {
        projection_ = Matrix4x4::Perspective(fieldOfView, lens.aspect, nearClipPlane, farClipPlane);
    }
    lens_ = lens;
    lensValid_ = true;
    return projection_;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    const Matrix4x4 p = projectionMatrix();
    const float cx = p(0, 0) * view.x + p(0, 1) * view.y + p(0, 2) * view.z + p(0, 3);
    const float cy = p(1, 0) * view.x + p(1, 1) * view.y + p(1, 2) * view.z + p(1, 3);
    float cw = p(3, 0) * view.x + p(3, 1) * view.y + p(3, 2) * view.z + p(3, 3);
    // A point in the camera's own plane has w = 0; the tiny value yields a huge coordinate instead
    // of a division by zero.
    if (cw == 0.0f) cw = 1e-20f;
    // Behind a perspective camera w is negative, so x and y come out mirrored; test z > 0 before
    // using them.
    return {(cx / cw) * 0.5f + 0.5f, (cy / cw) * 0.5f + 0.5f, -view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 v = WorldToViewportPoint(world);
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Rect r = pixelRect();
    // An empty viewport maps to its middle (0) rather than dividing by zero.
    const float nx = r.width > 0.0f ? (screen.x - r.x) / r.width * 2.0f - 1.0f : 0.0f;
    const float ny = r.height > 0.0f ? (screen.y - r.y) / r.height * 2.0f - 1.0f : 0.0f;
    const Matrix4x4 inverseProjection = projectionMatrix().inverse();
    // A point on the near plane through the pixel, in camera space; scale it out to depth z.
    Vector3 onNear = inverseProjection.MultiplyPoint({nx, ny, -1.0f});
    Vector3 view;
    if (orthographic) {
        view = {onNear.x, onNear.y, -screen.z};
    } else {
        // z is depth along the view axis, not distance along the ray: with the near plane at 0.3
        // and z = 3, k = 10 takes (0.1, 0, -0.3) to (1, 0, -3).
        const float k = onNear.z != 0.0f ? screen.z / -onNear.z : 0.0f;
        view = onNear * k;
    }
    return cameraToWorldMatrix().MultiplyPoint3x4(view);
}

Camera::Ray Camera::ScreenPointToRay(Vector2 screen) const {
    // Two depths one unit apart give the direction for both projections: spreading in perspective,
    // parallel in orthographic.
    const Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    const Vector3 farPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane + 1.0f});
    return {nearPoint, (farPoint - nearPoint).normalized()};
}

Light* Light::main() {
    RenderSystem* rs = RenderSystem::Find();
    return rs && !rs->lights().empty() ? rs->lights().front() : nullptr;
}

void Light::OnEnable() {
    RenderSystem::Of(world()).Add(this);
}
void Light::OnDisable() {
    if (RenderSystem* rs = RenderSystem::Find()) rs->Remove(this);
}

}  // namespace engine
