#pragma once

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"

namespace StorageYard {

// The estimation minigame's view: a perspective camera drawn over the whole screen, above the yard's
// camera, while its object is active. It stands for a picture kPictureWidth pixels wide centred on
// the screen, the frame in which the minigame places its target; a full-screen camera with the same
// vertical field of view shows the middle of that picture, whatever the screen's width.
class MinigameCamera : public engine::Component {
public:
    float fieldOfView = 30.0f;  // vertical, degrees
    engine::Color background{0.29f, 0.37f, 0.48f, 1.0f};
    float depth = 1.0f;  // drawn after cameras of lower depth: the yard's is 0
    float nearClipPlane = 0.1f;
    float farClipPlane = 40.0f;  // short, so nothing of the yard far behind the item shows

    static constexpr float kPictureWidth = 2048.0f;

    engine::Camera* camera() const { return camera_.Get(); }
    // Where `world` lies on the picture, in pixels from its bottom-left corner; z as for
    // Camera::WorldToScreenPoint. The picture's left edge is (screen width - kPictureWidth) / 2 on the
    // screen. Zero when the camera is not set up yet.
    engine::Vector3 WorldToPicturePoint(engine::Vector3 world) const;

    static void Reflect(engine::TypeBuilder<MinigameCamera>& t);

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::Camera> camera_;
};

}  // namespace StorageYard
