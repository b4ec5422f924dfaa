/*
 * Ties a virtual camera to the camera manager for as long as the component lives. OnCreate finds
 * the virtual camera, registers with the manager, settles the starting active state and priority,
 * and may then make this camera current; OnDestroy unregisters it. The transition methods pass
 * this camera to the manager's matching overload and do nothing, callback included, when there is
 * no manager instance.
 */
#include "toolkit/camera_manager/managed_camera.h"

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "toolkit/camera_manager/camera_manager.h"

namespace DrovaneTools::Cameras {

SY_REGISTER_TYPE(ManagedCamera);

// An assigned virtual camera is kept; the object is searched only when the reference is empty.
// Subclasses cast the result, so they call this first.
void ManagedCamera::FindReferences() {
    if (!virtualCamera) virtualCamera = GetComponent<engine::VirtualCameraBase>();
}

void ManagedCamera::OnCreate() {
    // A virtual call: on a subclass it fills the typed reference as well.
    FindReferences();
    if (!virtualCamera)
        engine::Log::Error(
            "ManagedCamera '" + sceneObject()->GetName() +
                "' has no virtual camera on its object: transitions to it will not change the view",
            this);
    if (CameraManager* manager = CameraManager::Instance()) manager->AddManagedCamera(this);
    // activate defaults to true, so a plain Activate would skip the hook and SetActive; passing
    // true forces both. Deactivate relies on the same default to switch the object off here.
    if (stayActivate)
        Activate(true);
    else
        Deactivate();
    // Must precede the transition below, since transitions work through priorities and a later
    // reset would undo the result.
    if (engine::VirtualCameraBase* v = VirtualCamera()) v->priority = -1;
    // When several cameras ask for this, each transitions as it is created, so the last one
    // created ends up current.
    if (setCurrentAtAwake) Transition(nullptr);
}

void ManagedCamera::OnDestroy() {
    // Only a manager that exists: none is created while the world is being torn down.
    if (CameraManager* manager = world().FindFirstObjectOfType<CameraManager>(true))
        manager->RemoveManagedCamera(this);
}

// Repeated calls do nothing unless _awake is set. OnActivate runs before the object is made
// active.
void ManagedCamera::Activate(bool _awake) {
    if (!activate || _awake) {
        OnActivate();
        sceneObject()->SetActive(true);
    }
    activate = true;
}

// With stayActivate set, OnDeactivate still runs and the flag still drops, but the object stays
// active.
void ManagedCamera::Deactivate() {
    if (activate) {
        OnDeactivate();
        if (!stayActivate) sceneObject()->SetActive(false);
    }
    activate = false;
}

void ManagedCamera::Transition(CameraCallback _callback) {
    CameraManager* manager = CameraManager::Instance();
    if (!manager) return;
    // This camera's own transition wins; the manager's default is used only when none is set.
    const Cameras::Transition* own = DefaultTransition();
    manager->Transition(this, own ? *own : manager->DefaultTransition(), std::move(_callback));
}
// The overloads from here on take explicit settings and ignore both defaults.
void ManagedCamera::Transition(const Cameras::Transition& _transition, CameraCallback _callback) {
    if (CameraManager* m = CameraManager::Instance()) m->Transition(this, _transition, std::move(_callback));
}
void ManagedCamera::Transition(float _duration, CameraCallback _callback) {
    if (CameraManager* m = CameraManager::Instance()) m->Transition(this, _duration, std::move(_callback));
}
void ManagedCamera::Transition(float _duration, BlendStyle _style, CameraCallback _callback) {
    if (CameraManager* m = CameraManager::Instance())
        m->Transition(this, _duration, _style, std::move(_callback));
}
void ManagedCamera::Transition(float _duration, const engine::AnimationCurve& _curve,
                               CameraCallback _callback) {
    if (CameraManager* m = CameraManager::Instance())
        m->Transition(this, _duration, _curve, std::move(_callback));
}

// The manager works out the duration, since the distance is measured from its own object.
void ManagedCamera::TransitionBySpeed(float _speed, CameraCallback _callback) {
    if (CameraManager* m = CameraManager::Instance())
        m->TransitionBySpeed(this, _speed, std::move(_callback));
}
void ManagedCamera::TransitionBySpeed(float _speed, float _maxDuration, CameraCallback _callback) {
    if (CameraManager* m = CameraManager::Instance())
        m->TransitionBySpeed(this, _speed, _maxDuration, std::move(_callback));
}
void ManagedCamera::TransitionBySpeed(float _speed, BlendStyle _style, CameraCallback _callback) {
    if (CameraManager* m = CameraManager::Instance())
        m->TransitionBySpeed(this, _speed, _style, std::move(_callback));
}
void ManagedCamera::TransitionBySpeed(float _speed, float _maxDuration, BlendStyle _style,
                                      CameraCallback _callback) {
    if (CameraManager* m = CameraManager::Instance())
        m->TransitionBySpeed(this, _speed, _maxDuration, _style, std::move(_callback));
}
void ManagedCamera::TransitionBySpeed(float _speed, const engine::AnimationCurve& _curve,
                                      CameraCallback _callback) {
    if (CameraManager* m = CameraManager::Instance())
        m->TransitionBySpeed(this, _speed, _curve, std::move(_callback));
}
void ManagedCamera::TransitionBySpeed(float _speed, float _maxDuration, const engine::AnimationCurve& _curve,
                                      CameraCallback _callback) {
    if (CameraManager* m = CameraManager::Instance())
        m->TransitionBySpeed(this, _speed, _maxDuration, _curve, std::move(_callback));
}

}  // namespace DrovaneTools::Cameras
