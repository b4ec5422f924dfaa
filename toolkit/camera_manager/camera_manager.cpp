/*
 * Keeps the list of managed cameras, switches between them and shakes the rendered view. Each
 * Transition and TransitionBySpeed overload ends in the first Transition, which kills the running
 * transition, makes the new camera current and plays a private copy of the settings. Replaced
 * transitions wait in retired_, and AfterUpdate destroys them. Shakes follow a similar path:
 * ShakePlay stores a started copy, and AfterUpdate multiplies the copies into the camera's view
 * matrix and drops those that are done.
 */
#include "toolkit/camera_manager/camera_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace DrovaneTools::Cameras {

SY_REGISTER_TYPE(CameraManager);

// Fills only the references that are still empty, so a camera or brain assigned beforehand is
// kept. A missing one is logged and creation carries on, which is why AfterUpdate tests the camera
// before using it.
void CameraManager::OnCreate() {
    Singleton<CameraManager>::OnCreate();
    // What the authoring tools would have saved: the camera and brain on this object.
    if (!camera) camera = GetComponent<engine::Camera>();
    if (!cameraBrain) cameraBrain = GetComponent<engine::CameraBrain>();
    if (!camera || !cameraBrain)
        engine::Log::Error("CameraManager needs a Camera and a CameraBrain on its object '" +
                               sceneObject()->GetName() +
                               "': transitions will not blend and shakes will not show",
                           this);
}

// The fallback is built on the first call that needs it and then reused, so the returned reference
// outlives the call. fallbackTransition_ is mutable because this method is const.
const Cameras::Transition& CameraManager::DefaultTransition() const {
    if (const Cameras::Transition* t = defaultTransition.Get()) return *t;
    if (!fallbackTransition_) fallbackTransition_ = std::make_unique<Cameras::Transition>();
    return *fallbackTransition_;
}

// Searches from the newest entry backwards, so when two cameras share a name the one added last is
// returned. Entries whose camera is gone are skipped.
ManagedCamera* CameraManager::GetManagedCamera(const std::string& _name) const {
    for (auto it = managedCameras.rbegin(); it != managedCameras.rend(); ++it)
        if (ManagedCamera* c = it->Get(); c && c->sceneObject()->GetName() == _name) return c;
    engine::Log::Error("Unable to find camera " + _name + "!");
    return nullptr;
}

// Valid indices run from 0 to size - 1: with three cameras, 2 is found while 3 and -1 are logged
// and give null. An entry whose camera was destroyed also reads null, without a log line.
ManagedCamera* CameraManager::GetManagedCamera(int _index) const {
    if (_index < 0 || _index >= static_cast<int>(managedCameras.size())) {
        engine::Log::Error("Unable to find camera at index " + std::to_string(_index) + "!");
        return nullptr;
    }
    return managedCameras[static_cast<size_t>(_index)].Get();
}

// Duplicates are not filtered: a camera added twice holds two indices until RemoveManagedCamera
// takes both out.
void CameraManager::AddManagedCamera(ManagedCamera* _managedCamera) {
    managedCameras.emplace_back(_managedCamera);
}

void CameraManager::RemoveManagedCamera(ManagedCamera* _managedCamera) {
    // Destroyed cameras read null: they go too, so indices stay those of the cameras that exist.
    std::erase_if(managedCameras,
                  [&](const engine::Ref<ManagedCamera>& c) { return !c || c.Get() == _managedCamera; });
}

void CameraManager::Transition(ManagedCamera* _managedCamera, const Cameras::Transition& _transition,
                               CameraCallback _callback) {
    // Asking for the camera that is already current does nothing: the running transition is not
    // restarted and the callback is not called.
    if (_managedCamera == currentManagedCamera.Get()) return;
    // Killed while currentManagedCamera still names the old target, before any of the state below
    // changes.
    if (currentTransition) currentTransition->Kill(false);
    ManagedCamera* out = currentManagedCamera.Get();
    // The camera becomes current before the transition plays: a callback called at once may start
    // the next transition, and that one must see this camera as the one to leave.
    currentManagedCamera = _managedCamera;
    // The caller's object is never played, so an authored asset or a temporary from Create may be
    // passed and need not outlive this call.
    std::unique_ptr<Cameras::Transition> playing = _transition.Clone();
    // Play goes through this pointer because a callback inside it may call Transition again and
    // replace currentTransition. The object would then sit in retired_, still alive until
    // AfterUpdate.
    Cameras::Transition* raw = playing.get();
    // Kept to the end of the frame: this may run inside the old transition's own callback.
    if (currentTransition) retired_.push_back(std::move(currentTransition));
    currentTransition = std::move(playing);
    raw->Play(out, _managedCamera, std::move(_callback));
}

// The temporary made by Create lives until the full call returns, and by then the first overload
// has cloned it. The overloads below rely on the same thing.
void CameraManager::Transition(ManagedCamera* c, float _duration, CameraCallback cb) {
    Transition(c, *Cameras::Transition::Create(_duration, BlendStyle::EaseInOut), std::move(cb));
}
void CameraManager::Transition(ManagedCamera* c, float _duration, BlendStyle _style, CameraCallback cb) {
    Transition(c, *Cameras::Transition::Create(_duration, _style), std::move(cb));
}
void CameraManager::Transition(ManagedCamera* c, float _duration, const engine::AnimationCurve& _curve,
                               CameraCallback cb) {
    Transition(c, *Cameras::Transition::Create(_duration, _curve), std::move(cb));
}

// The speed is turned into a duration once, at the moment of the call; later movement of either
// camera does not change it. Without a _maxDuration the result has no upper limit.
void CameraManager::TransitionBySpeed(ManagedCamera* c, float _speed, CameraCallback cb) {
    Transition(c, DurationFromSpeed(c, _speed), std::move(cb));
}
void CameraManager::TransitionBySpeed(ManagedCamera* c, float _speed, float _maxDuration, CameraCallback cb) {
    Transition(c, DurationFromSpeed(c, _speed, _maxDuration), std::move(cb));
}
void CameraManager::TransitionBySpeed(ManagedCamera* c, float _speed, BlendStyle _style, CameraCallback cb) {
    Transition(c, DurationFromSpeed(c, _speed), _style, std::move(cb));
}
void CameraManager::TransitionBySpeed(ManagedCamera* c, float _speed, float _maxDuration, BlendStyle _style,
                                      CameraCallback cb) {
    Transition(c, DurationFromSpeed(c, _speed, _maxDuration), _style, std::move(cb));
}
void CameraManager::TransitionBySpeed(ManagedCamera* c, float _speed, const engine::AnimationCurve& _curve,
                                      CameraCallback cb) {
    Transition(c, DurationFromSpeed(c, _speed), _curve, std::move(cb));
}
void CameraManager::TransitionBySpeed(ManagedCamera* c, float _speed, float _maxDuration,
                                      const engine::AnimationCurve& _curve, CameraCallback cb) {
    Transition(c, DurationFromSpeed(c, _speed, _maxDuration), _curve, std::move(cb));
}

// With the view 10 units away and a speed of 4 the duration is 2.5 s; a _maxDuration of 2 cuts it
// to 2 s, and the infinite default leaves it at 2.5 s.
float CameraManager::DurationFromSpeed(ManagedCamera* _managedCamera, float _speed,
                                       float _maxDuration) const {
    const engine::VirtualCameraBase* v = _managedCamera ? _managedCamera->VirtualCamera() : nullptr;
    // With no virtual camera there is no distance to measure, so a finite cap serves as the
    // duration. An infinite cap must not be passed on as one, hence 0.
    if (!v) return std::isfinite(_maxDuration) ? _maxDuration : 0.0f;
    // Written as a negated comparison so that NaN is refused along with zero and negative speeds.
    if (!(_speed > 0.0f)) {
        // A blend at no speed would never end (or last NaN seconds): refuse it and cut.
        engine::Log::Error("CameraManager.DurationFromSpeed: speed must be above 0 (got " +
                               std::to_string(_speed) + "); the transition cuts",
                           this);
        return 0.0f;
    }
    const float distance = (v->State().position - transform()->position()).magnitude();
    return std::min(distance / _speed, _maxDuration);
}

// currentTransition is kept after it has finished, so this may reach one that is no longer
// running. Before the first transition it does nothing.
void CameraManager::UpdateCurrentTransitionDuration(
    float _duration, Cameras::Transition::UpdateDurationTypes _updateDurationType) {
    if (currentTransition) currentTransition->UpdateDuration(_duration, _updateDurationType);
}

// The copy is initialized, not the argument, because Initialize rewrites the envelope fields of a
// looping shake and draws a new seed. The same asset can therefore play several times at once.
engine::Ref<Shake> CameraManager::ShakePlay(const Shake& _shake) {
    std::unique_ptr<Shake> copy = _shake.Clone();
    copy->Initialize();
    // Taken before the move below, which leaves copy empty. Growth of the vector moves the owning
    // pointers but not the shakes, so the handle stays good until AfterUpdate erases the shake.
    engine::Ref<Shake> handle(copy.get());
    shakes.push_back(std::move(copy));
    return handle;
}

engine::Ref<Shake> CameraManager::ShakePlay(Shake::SmoothTypes _smooth, Shake::NoiseTypes _noise,
                                            engine::Vector3 _moveExtent, engine::Vector3 _rotateExtent,
                                            float _speed) {
    return ShakePlay(*Shake::Create(_smooth, _noise, _moveExtent, _rotateExtent, _speed));
}

engine::Ref<Shake> CameraManager::ShakePlay(Shake::SmoothTypes _smooth, Shake::NoiseTypes _noise,
                                            engine::Vector3 _moveExtent, engine::Vector3 _rotateExtent,
                                            float _speed, float _duration) {
    return ShakePlay(*Shake::Create(_smooth, _noise, _moveExtent, _rotateExtent, _speed, _duration));
}

// Nothing is erased here; AfterUpdate removes the shakes once their envelopes have run out.
void CameraManager::ShakeStopAll(bool _immediate) {
    for (const auto& s : shakes)
        s->Stop(_immediate);
}

void CameraManager::AfterUpdate() {
    // Comes before the early return, so replaced transitions are freed even when no shake is
    // playing.
    retired_.clear();
    if (shakes.empty()) return;
    engine::Matrix4x4 m = engine::Matrix4x4::identity;
    // Last started first, so the newest shake is outermost.
    for (size_t i = shakes.size(); i-- > 0;) {
        // A shake that is done still adds its last offset to this frame's product before it is
        // erased.
        m = m * shakes[i]->ComputeMatrix();
        if (shakes[i]->IsDone()) {
            // Erasing while walking down is sound: only entries above i shift, and those have been
            // handled.
            shakes.erase(shakes.begin() + static_cast<std::ptrdiff_t>(i));
            // Hands the view back to the camera. If other shakes remain, the matrix set at the end
            // replaces this reset; if none do, the reset stands.
            if (engine::Camera* cam = camera.Get()) cam->ResetWorldToCameraMatrix();
        }
    }
    // Mirrors z between the object's local space and the view space in which the shakes act. It
    // stands to the right of the shakes, so a point is mirrored first and shaken afterwards.
    m = m * engine::Matrix4x4::Scale({1.0f, 1.0f, -1.0f});
    if (!shakes.empty())
        if (engine::Camera* cam = camera.Get())
            cam->SetWorldToCameraMatrix(m * transform()->worldToLocalMatrix());
}

}  // namespace DrovaneTools::Cameras
