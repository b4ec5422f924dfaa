/*
 * Brings the live top-level virtual cameras up to date once a frame, picks one and puts its view,
 * or a blend toward it, on the rendering camera. The first frame entry carries the running blend,
 * and current_ keeps the view last shown. A new blend starts from current_, so the choice of
 * camera has to come before current_ is overwritten.
 */
#include "engine/vcam/camera_brain.h"

#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace engine {

SY_REGISTER_TYPE(CameraBrain);

bool CameraBrain::IsBlending() const {
    const CameraBlend& b = frames_.front().blend;
    return b.IsValid() && !b.IsComplete();
}

CameraBlend* CameraBrain::ActiveBlend() {
    if (frames_.empty()) return nullptr;
    CameraBlend& b = frames_.front().blend;
    return b.IsValid() ? &b : nullptr;
}

VirtualCameraBase* CameraBrain::ChooseCamera(const std::vector<VirtualCameraBase*>& live) const {
    VirtualCameraBase* best = nullptr;
    // The strict comparison keeps the earlier camera on a tie: priorities 10, 20, 20 give the
    // second one.
    for (VirtualCameraBase* c : live)
        if (!best || c->priority > best->priority) best = c;
    return best;
}

void CameraBrain::AfterUpdate() {
    ManualUpdate(ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void CameraBrain::ManualUpdate(float deltaTime) {
    // FrameStack hands out the vector itself, so a caller may have emptied it; the code below
    // needs a first entry.
    if (frames_.empty()) frames_.push_back(Frame{});
    std::vector<VirtualCameraBase*> live;
    // Cameras with a parent camera are left out here because the parent updates and chooses them.
    for (VirtualCameraBase* c : world().FindObjectsOfType<VirtualCameraBase>())
        if (c->IsLive() && !c->ParentCamera()) live.push_back(c);
    for (VirtualCameraBase* c : live)
        c->UpdateCameraState(deltaTime);

    CameraBlend& blend = frames_.front().blend;
    VirtualCameraBase* chosen = ChooseCamera(live);
    VirtualCameraBase* previous = active_.Get();
    if (chosen != previous) {
        if (chosen && previous) {
            // From what is on screen: the old camera, or the blend that was still running.
            const bool midBlend = blend.IsValid() && !blend.IsComplete();
            blend = CameraBlend(midBlend ? nullptr : previous, current_, chosen, defaultBlend);
        } else {
            blend = CameraBlend();
        }
        active_ = chosen;
        // Listeners run with active_ already switched, but before current_ and the transform move,
        // so they still find the old view there.
        OnCameraActivated.Invoke(chosen, previous);
    }
    if (!chosen) return;  // nothing live: the camera stays where it is

    if (blend.IsValid()) {
        blend.Advance(deltaTime);
        current_ = blend.State();
        // Cleared only after State() was read, since the view comes from the blend that is dropped
        // here.
        if (blend.IsComplete()) blend = CameraBlend();
    } else {
        current_ = chosen->State();
    }
    transform()->SetPositionAndRotation(current_.position, current_.rotation);
    if (Camera* camera = GetComponent<Camera>()) camera->fieldOfView = current_.fieldOfView;
}

}  // namespace engine
