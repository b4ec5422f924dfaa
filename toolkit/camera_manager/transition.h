#pragma once

#include <functional>
#include <memory>

#include "engine/anim/animation_curve.h"
#include "engine/core/ref.h"
#include "engine/data/asset.h"
#include "engine/data/reflection.h"
#include "engine/routine/routine.h"
#include "engine/vcam/camera_blend_definition.h"

namespace DrovaneTools::Cameras {

class ManagedCamera;

using BlendStyle = engine::BlendStyle;
using CameraCallback = std::function<void()>;

// A switch between two managed cameras: sets the brain's default blend, swaps the priorities and calls
// back once the blend time has passed (unscaled). Authored as a data asset; the manager plays copies.
class Transition : public engine::Asset {
public:
    enum class UpdateDurationTypes { Both = 0, Shorter = 1, Longer = 2 };

    float duration = 0.5f;
    BlendStyle style = BlendStyle::EaseInOut;
    engine::AnimationCurve curve;  // for style Custom

    engine::Ref<ManagedCamera> managedCameraOut;
    engine::Ref<ManagedCamera> managedCameraIn;
    CameraCallback callback;
    engine::RoutineHandle callbackEndBlend;
    float progression = 0.0f;  // fraction of the blend time elapsed

    static std::unique_ptr<Transition> Create(float _duration, BlendStyle _style);
    static std::unique_ptr<Transition> Create(float _duration, engine::AnimationCurve _curve);
    // The authored part (duration, style, curve, name), fresh to play.
    std::unique_ptr<Transition> Clone() const;

    void Play(ManagedCamera* out, ManagedCamera* in, CameraCallback _callback);
    // Stops a transition still playing; with _callback, calls its callback now. Either way it will
    // not be called later.
    void Kill(bool _callback);
    void UpdateDuration(float _duration, UpdateDurationTypes type);

    float Duration() const { return duration; }
    BlendStyle Style() const { return style; }
    const engine::AnimationCurve& Curve() const { return curve; }

    static void Reflect(engine::TypeBuilder<Transition>& t) {
        t.Field("duration", &Transition::duration)
            .Field("style", &Transition::style)
            .Field("curve", &Transition::curve);
    }
    friend void ReflectEnum(engine::EnumBuilder<UpdateDurationTypes>& e) {
        e.Value("Both", UpdateDurationTypes::Both)
            .Value("Shorter", UpdateDurationTypes::Shorter)
            .Value("Longer", UpdateDurationTypes::Longer);
    }

private:
    static engine::Routine CallbackEndBlend(engine::Ref<Transition> self);

    double blendStart_ = 0.0;  // unscaled time; moved when the duration changes
    float blendDuration_ = 0.0f;
};

}  // namespace DrovaneTools::Cameras
