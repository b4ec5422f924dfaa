/*
 * Declares the component that makes a virtual camera a transition target, and the base for
 * variants with typed access to one kind of camera. The transition methods mirror the camera
 * manager's, with this camera as the target. Activation is separate from them: a flag remembers
 * the last requested state, so the hooks run when that state changes or when activation is forced.
 */
#pragma once

#include <limits>

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/scene/component.h"
#include "engine/vcam/virtual_camera_base.h"
#include "toolkit/camera_manager/transition.h"

namespace DrovaneTools::Cameras {

// A virtual camera the camera manager can transition to. Registers with the manager at creation and
// starts inactive (priority -1) unless told otherwise; the subclasses name the kind they wrap.
class ManagedCamera : public engine::Component {
public:
    // Infinity works as "no cap" because taking the minimum with it leaves a duration unchanged.
    static constexpr float kNoMaxDuration = std::numeric_limits<float>::infinity();

    // The last requested state, not necessarily that of the object. It starts true so that the
    // Deactivate call in OnCreate takes effect.
    bool activate = true;
    // Starts the camera active and keeps its object active through Deactivate.
    bool stayActivate = false;
    // Makes OnCreate transition to this camera with the default transition.
    bool setCurrentAtAwake = false;
    // May be assigned beforehand; FindReferences fills it only when empty.
    engine::Ref<engine::VirtualCameraBase> virtualCamera;

    engine::VirtualCameraBase* VirtualCamera() const { return virtualCamera.Get(); }
    // Null means that Transition without settings falls back to the manager's default.
    Cameras::Transition* DefaultTransition() const { return defaultTransition.Get(); }
    void SetDefaultTransition(Cameras::Transition* transition) { defaultTransition = transition; }

    // _awake forces the hook and SetActive even when the camera already counts as active.
    void Activate(bool _awake);
    void Deactivate();

    void Transition(CameraCallback _callback = nullptr);
    void Transition(const Cameras::Transition& _transition, CameraCallback _callback = nullptr);
    void Transition(float _duration, CameraCallback _callback = nullptr);
    void Transition(float _duration, BlendStyle _style, CameraCallback _callback = nullptr);
    void Transition(float _duration, const engine::AnimationCurve& _curve,
                    CameraCallback _callback = nullptr);

    void TransitionBySpeed(float _speed, CameraCallback _callback = nullptr);
    void TransitionBySpeed(float _speed, float _maxDuration, CameraCallback _callback = nullptr);
    void TransitionBySpeed(float _speed, BlendStyle _style, CameraCallback _callback = nullptr);
    void TransitionBySpeed(float _speed, float _maxDuration, BlendStyle _style,
                           CameraCallback _callback = nullptr);
    void TransitionBySpeed(float _speed, const engine::AnimationCurve& _curve,
                           CameraCallback _callback = nullptr);
    void TransitionBySpeed(float _speed, float _maxDuration, const engine::AnimationCurve& _curve,
                           CameraCallback _callback = nullptr);

    // Fills the references from the components on the same object (what authoring tools would save);
    // subclasses add their typed reference after the base's.
    virtual void FindReferences();

    static void Reflect(engine::TypeBuilder<ManagedCamera>& t) {
        t.Field("defaultTransition", &ManagedCamera::defaultTransition)
            .Field("activate", &ManagedCamera::activate)
            .Field("stayActivate", &ManagedCamera::stayActivate)
            .Field("setCurrentAtAwake", &ManagedCamera::setCurrentAtAwake)
            .Field("virtualCamera", &ManagedCamera::virtualCamera)
            .Method("Transition", &ManagedCamera::TransitionDefault);
    }

protected:
    void OnCreate() override;
    void OnDestroy() override;
    // Hooks for subclasses, called before the object's active state and the activate flag change.
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}

private:
    // Transition is overloaded, so its address alone would be ambiguous in Reflect; this gives the
    // reflected "Transition" method a single signature without arguments.
    void TransitionDefault() { Transition(nullptr); }

    engine::Ref<Cameras::Transition> defaultTransition;
};

}  // namespace DrovaneTools::Cameras
