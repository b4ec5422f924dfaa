#pragma once

#include <optional>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace engine {

enum class CameraClearFlags : uint8_t { SolidColor, DepthOnly, Nothing };

// A perspective (or orthographic) view of the scene from its object's transform, looking along
// the transform's forward. Screen coordinates are pixels with the origin bottom-left.
class Camera : public Component {
public:
    struct Ray {
        Vector3 origin;
        Vector3 direction;  // unit length
        Vector3 GetPoint(float distance) const { return origin + direction * distance; }
    };

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height, world units
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.49f, 0.73f, 0.91f, 1.0f};
    float depth = 0.0f;                 // cameras draw in increasing depth
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};  // viewport in fractions of the screen
    bool isMainCamera = true;           // candidate for Camera::main()

    // The first enabled main camera, else the first enabled camera; null when there is none.
    static Camera* main();
    static std::vector<Camera*> allCameras();

    int pixelWidth() const;
    int pixelHeight() const;
    Rect pixelRect() const;
    float aspect() const;

    // From the transform unless set; a set matrix stays until reset.
    Matrix4x4 worldToCameraMatrix() const;
    void SetWorldToCameraMatrix(const Matrix4x4& m) { customView_ = m; }
    void ResetWorldToCameraMatrix() { customView_.reset(); }
    Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }
    Matrix4x4 projectionMatrix() const;
    void SetProjectionMatrix(const Matrix4x4& m) { customProjection_ = m; }
    void ResetProjectionMatrix() { customProjection_.reset(); }
    // Either matrix set by hand rather than made from the transform and the lens.
    bool hasCustomMatrices() const { return customView_.has_value() || customProjection_.has_value(); }

    // z of the result is the distance in front of the camera in world units (negative behind it).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // z is the distance in front of the camera at which the point lies.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Ray ScreenPointToRay(Vector2 screen) const;
    Vector3 position() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::optional<Matrix4x4> customView_;
    std::optional<Matrix4x4> customProjection_;
    // The view made from the transform, kept while its world version stays.
    mutable Matrix4x4 view_;
    mutable uint64_t viewVersion_ = 0;
    // The projection made from the lens, kept while everything it is made from stays (compared
    // bitwise).
    struct Lens {
        float fieldOfView, orthographicSize, aspect, nearClip, farClip;
        int orthographic;
    };
    mutable Lens lens_{};
    mutable bool lensValid_ = false;
    mutable Matrix4x4 projection_;
};

// The scene's one directional light: the way it shines comes from its transform's forward.
class Light : public Component {
public:
    Color color{1.0f, 0.97f, 0.92f, 1.0f};
    float intensity = 1.0f;

    static Light* main();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Scene-wide lighting: the ambient light from the sky and from the ground.
struct RenderSettings {
    static inline Color skyAmbient{0.62f, 0.66f, 0.74f, 1.0f};
    static inline Color groundAmbient{0.38f, 0.34f, 0.32f, 1.0f};
    static void Reset() {
        skyAmbient = {0.62f, 0.66f, 0.74f, 1.0f};
        groundAmbient = {0.38f, 0.34f, 0.32f, 1.0f};
    }
};

}  // namespace engine
