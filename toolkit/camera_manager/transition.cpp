/*
 * Switches from one managed camera to another and reports when the blend time is over. Play hands
 * the blend to the brain, swaps activation and priorities, then starts CallbackEndBlend, which
 * checks unscaled time once per frame and finally calls the callback. Kill and UpdateDuration act
 * on that wait through progression (below 1 while pending), blendStart_ and blendDuration_. The
 * callback is moved out of the object before it is called, so one Play reports at most once.
 */
#include "toolkit/camera_manager/transition.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/vcam/camera_brain.h"
#include "engine/vcam/virtual_camera_base.h"
#include "toolkit/camera_manager/camera_manager.h"
#include "toolkit/camera_manager/managed_camera.h"

namespace DrovaneTools::Cameras {

SY_REGISTER_TYPE(Transition);

std::unique_ptr<Transition> Transition::Create(float _duration, BlendStyle _style) {
    auto t = std::make_unique<Transition>();
    t->duration = _duration;
    t->style = _style;
    return t;
}

std::unique_ptr<Transition> Transition::Create(float _duration, engine::AnimationCurve _curve) {
    auto t = std::make_unique<Transition>();
    t->duration = _duration;
    t->style = BlendStyle::Custom;
    t->curve = std::move(_curve);
    return t;
}

std::unique_ptr<Transition> Transition::Clone() const {
    auto t = std::make_unique<Transition>();
    t->SetName(GetName());
    t->duration = duration;
    t->style = style;
    t->curve = curve;
    return t;
}

void Transition::Play(ManagedCamera* out, ManagedCamera* in, CameraCallback _callback) {
    managedCameraOut = out;
    managedCameraIn = in;
    callback = std::move(_callback);

    CameraManager* manager = CameraManager::Instance();
    // The blend is set before either priority changes, so a brain that reacts to the swap already
    // finds this style and duration.
    if (engine::CameraBrain* brain = manager ? manager->CameraBrain() : nullptr)
        brain->defaultBlend = {style, duration, curve};
    if (out) {
        out->Deactivate();
        if (engine::VirtualCameraBase* v = out->VirtualCamera()) v->priority = -1;
    }
    if (in) {
        in->Activate(false);
        if (engine::VirtualCameraBase* v = in->VirtualCamera()) v->priority = 1;
    }
    // The wait needs both cameras and a manager to run it; otherwise the transition counts as
    // finished at once and reports before Play returns.
    if (out && in && manager) {
        blendStart_ = static_cast<double>(engine::Time::unscaledTime());
        blendDuration_ = duration;
        callbackEndBlend = manager->StartRoutine(CallbackEndBlend(this));
        return;
    }
    progression = 1.0f;
    // Last: the callback may start the next transition, which replaces this one.
    CameraCallback now = std::exchange(callback, nullptr);
    if (now) now();
}

// Takes a Ref because the transition may be freed while the routine is suspended; the pointer is
// fetched again after each wait.
engine::Routine Transition::CallbackEndBlend(engine::Ref<Transition> self) {
    for (;;) {
        Transition* t = self.Get();
        if (!t) co_return;
        const float elapsed =
            static_cast<float>(static_cast<double>(engine::Time::unscaledTime()) - t->blendStart_);
        // Negated so that a NaN also ends the wait; a duration of 0 leaves on the first pass.
        if (!(elapsed < t->blendDuration_)) break;
        t->progression = t->blendDuration_ > 0.0f ? elapsed / t->blendDuration_ : 1.0f;
        co_await engine::Wait::NextFrame();
    }
    Transition* t = self.Get();
    t->progression = 1.0f;
    CameraCallback now = std::exchange(t->callback, nullptr);
    if (now) now();
}

void Transition::Kill(bool _callback) {
    if (!(progression < 1.0f)) return;
    // Stopped before the callback runs, so the routine cannot report a second time.
    callbackEndBlend.Stop();
    CameraCallback pending = std::exchange(callback, nullptr);
    if (_callback && pending) pending();
}

void Transition::UpdateDuration(float _duration, UpdateDurationTypes type) {
    CameraManager* manager = CameraManager::Instance();
    engine::CameraBrain* brain = manager ? manager->CameraBrain() : nullptr;
    engine::CameraBlend* blend = brain ? brain->ActiveBlend() : nullptr;
    if (!blend || blend->IsComplete()) return;
    const float t = blend->timeInBlend, d = blend->duration;
    const float remaining = d - t;
    if (type == UpdateDurationTypes::Shorter && !(_duration <= remaining)) return;
    if (type == UpdateDurationTypes::Longer && !(_duration >= remaining)) return;
    // The share already blended is kept: 0.5 s into a 2 s blend is 0.25, so a new duration of 1 s
    // continues at 0.25 s with 0.75 s left.
    const float fraction = d > 0.0f ? t / d : 1.0f;
    blend->timeInBlend = fraction * _duration;
    blend->duration = _duration;
    // The callback waits for the blend it reports, so it moves with it.
    if (progression < 1.0f && callbackEndBlend.IsRunning()) {
        duration = _duration;
        blendDuration_ = _duration;
        blendStart_ =
            static_cast<double>(engine::Time::unscaledTime()) - static_cast<double>(fraction * _duration);
    }
}

}  // namespace DrovaneTools::Cameras
