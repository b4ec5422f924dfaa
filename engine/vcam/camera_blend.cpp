/*
 * Mixes one virtual camera's view into another's over a set duration. Advance moves the clock and
 * State reads the mix, taking both cameras live so that their movement carries on during the
 * blend.
 */
#include "engine/vcam/camera_blend.h"

#include <algorithm>

#include "engine/vcam/virtual_camera_base.h"

namespace engine {

CameraBlend::CameraBlend(VirtualCameraBase* from, const CameraState& fromState, VirtualCameraBase* to,
                         const CameraBlendDefinition& def)
    : definition(def), duration(def.IsCut() ? 0.0f : def.time), from_(from), fromState_(fromState), to_(to) {}

VirtualCameraBase* CameraBlend::From() const {
    return from_.Get();
}
VirtualCameraBase* CameraBlend::To() const {
    return to_.Get();
}

float CameraBlend::Progress() const {
    // Written as a negation so that a NaN duration counts as complete, just as zero does.
    if (!(duration > 0.0f)) return 1.0f;
    return std::clamp(timeInBlend / duration, 0.0f, 1.0f);
}

void CameraBlend::Advance(float deltaTime) {
    // Kept current so that a source destroyed mid-blend leaves its last view, not a jump back.
    if (const VirtualCameraBase* from = From()) fromState_ = from->State();
    timeInBlend = std::min(timeInBlend + std::max(deltaTime, 0.0f), std::max(duration, 0.0f));
}

CameraState CameraBlend::State() const {
    const VirtualCameraBase* to = To();
    // With the target gone, the view rests on the source state last saved.
    if (!to) return fromState_;
    const VirtualCameraBase* from = From();
    const CameraState a = from ? from->State() : fromState_;
    if (IsComplete()) return to->State();
    return CameraState::Lerp(a, to->State(), Weight());
}

}  // namespace engine
