#pragma once

#include "engine/core/ref.h"
#include "engine/vcam/camera_blend_definition.h"
#include "engine/vcam/camera_state.h"

namespace engine {

class VirtualCameraBase;

// One blend in progress: from a camera (or, once that is gone or when a blend was interrupted, a
// frozen view) to a camera, over a duration that may be changed while it runs.
class CameraBlend {
public:
    CameraBlend() = default;
    CameraBlend(VirtualCameraBase* from, const CameraState& fromState, VirtualCameraBase* to,
                const CameraBlendDefinition& definition);

    VirtualCameraBase* From() const;
    VirtualCameraBase* To() const;
    bool IsValid() const { return To() != nullptr; }
    // Complete once the time spent reaches the duration (a zero duration is complete at once).
    bool IsComplete() const { return !(timeInBlend < duration); }
    // Fraction of the duration spent, 0..1.
    float Progress() const;
    // The incoming camera's weight now.
    float Weight() const { return definition.Weight(Progress()); }
    void Advance(float deltaTime);
    CameraState State() const;

    CameraBlendDefinition definition;
    float timeInBlend = 0.0f;  // seconds spent
    float duration = 0.0f;     // seconds; starts as the definition's time

private:
    Ref<VirtualCameraBase> from_;
    CameraState fromState_;
    Ref<VirtualCameraBase> to_;
};

}  // namespace engine
