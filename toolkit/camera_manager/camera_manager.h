#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/vcam/camera_brain.h"
#include "toolkit/camera_manager/managed_camera.h"
#include "toolkit/camera_manager/shake.h"
#include "toolkit/camera_manager/transition.h"
#include "toolkit/core/design_patterns/singleton.h"

namespace DrovaneTools::Cameras {

// Sits on the rendering camera next to the brain. Transitions between its managed cameras by setting
// the brain's default blend and the cameras' priorities, and layers camera shakes onto the view after
// every frame's updates.
class CameraManager : public Singleton<CameraManager> {
public:
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::CameraBrain> cameraBrain;
    engine::Ref<Cameras::Transition> defaultTransition;

    engine::Camera* Camera() const { return camera.Get(); }
    engine::CameraBrain* CameraBrain() const { return cameraBrain.Get(); }
    // The authored default, or a plain 0.5 s ease-in-out when none is set.
    const Cameras::Transition& DefaultTransition() const;
    ManagedCamera* CurrentManagedCamera() const { return currentManagedCamera.Get(); }
    const std::vector<engine::Ref<ManagedCamera>>& ManagedCameras() const { return managedCameras; }
    // The copy playing or played last; null before the first transition.
    Cameras::Transition* CurrentTransition() const { return currentTransition.get(); }
    // The playing shake copies, in start order.
    const std::vector<std::unique_ptr<Shake>>& Shakes() const { return shakes; }

    ManagedCamera* GetManagedCamera(const std::string& _name) const;
    ManagedCamera* GetManagedCamera(int _index) const;
    void AddManagedCamera(ManagedCamera* _managedCamera);
    void RemoveManagedCamera(ManagedCamera* _managedCamera);

    void Transition(ManagedCamera* _managedCamera, const Cameras::Transition& _transition,
                    CameraCallback _callback = nullptr);
    void Transition(ManagedCamera* _managedCamera, float _duration, CameraCallback _callback = nullptr);
    void Transition(ManagedCamera* _managedCamera, float _duration, BlendStyle _style,
                    CameraCallback _callback = nullptr);
    void Transition(ManagedCamera* _managedCamera, float _duration, const engine::AnimationCurve& _curve,
                    CameraCallback _callback = nullptr);

    void TransitionBySpeed(ManagedCamera* _managedCamera, float _speed, CameraCallback _callback = nullptr);
    void TransitionBySpeed(ManagedCamera* _managedCamera, float _speed, float _maxDuration,
                           CameraCallback _callback = nullptr);
    void TransitionBySpeed(ManagedCamera* _managedCamera, float _speed, BlendStyle _style,
                           CameraCallback _callback = nullptr);
    void TransitionBySpeed(ManagedCamera* _managedCamera, float _speed, float _maxDuration, BlendStyle _style,
                           CameraCallback _callback = nullptr);
    void TransitionBySpeed(ManagedCamera* _managedCamera, float _speed, const engine::AnimationCurve& _curve,
                           CameraCallback _callback = nullptr);
    void TransitionBySpeed(ManagedCamera* _managedCamera, float _speed, float _maxDuration,
                           const engine::AnimationCurve& _curve, CameraCallback _callback = nullptr);

    // Distance from the camera's view to this object over the speed, capped at _maxDuration.
    float DurationFromSpeed(ManagedCamera* _managedCamera, float _speed,
                            float _maxDuration = ManagedCamera::kNoMaxDuration) const;
    void UpdateCurrentTransitionDuration(float _duration,
                                         Cameras::Transition::UpdateDurationTypes _updateDurationType);

    engine::Ref<Shake> ShakePlay(const Shake& _shake);
    engine::Ref<Shake> ShakePlay(Shake::SmoothTypes _smooth, Shake::NoiseTypes _noise,
                                 engine::Vector3 _moveExtent, engine::Vector3 _rotateExtent, float _speed);
    engine::Ref<Shake> ShakePlay(Shake::SmoothTypes _smooth, Shake::NoiseTypes _noise,
                                 engine::Vector3 _moveExtent, engine::Vector3 _rotateExtent, float _speed,
                                 float _duration);
    void ShakeStopAll(bool _immediate);

    static void Reflect(engine::TypeBuilder<CameraManager>& t) {
        t.Field("camera", &CameraManager::camera)
            .Field("cameraBrain", &CameraManager::cameraBrain)
            .Field("defaultTransition", &CameraManager::defaultTransition);
    }

protected:
    void OnCreate() override;
    // After every update: the shakes onto the view matrix.
    void AfterUpdate() override;

private:
    std::unique_ptr<Cameras::Transition> currentTransition;
    engine::Ref<ManagedCamera> currentManagedCamera;
    std::vector<engine::Ref<ManagedCamera>> managedCameras;
    std::vector<std::unique_ptr<Shake>> shakes;
    std::vector<std::unique_ptr<Cameras::Transition>> retired_;
    mutable std::unique_ptr<Cameras::Transition> fallbackTransition_;
};

}  // namespace DrovaneTools::Cameras
