/*
 * Holds the machinery shared by virtual cameras: finding parents and children, computing a view at
 * most once per frame, and blending between children. UpdateCameraState decides whether the
 * previous view still counts and stores what ComputeState returns. Parent cameras call ShowChild
 * from their ComputeState, which updates the children it needs before reading their views.
 */
#include "engine/vcam/virtual_camera_base.h"

#include "engine/core/time.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

SY_REGISTER_TYPE(VirtualCameraBase);

VirtualCameraBase* VirtualCameraBase::ParentCamera() const {
    // The walk starts above the camera's own object, so a second virtual camera on the same object
    // is not taken for a parent.
    for (Transform* t = transform()->parent(); t; t = t->parent())
        for (const auto& c : t->sceneObject()->components())
            if (auto* v = dynamic_cast<VirtualCameraBase*>(c.get()); v && v->IsAlive()) return v;
    return nullptr;
}

std::vector<VirtualCameraBase*> VirtualCameraBase::ChildCameras(bool includeInactive) const {
    std::vector<VirtualCameraBase*> out;
    for (Transform* child : transform()->children()) {
        for (VirtualCameraBase* v : child->sceneObject()->GetComponents<VirtualCameraBase>())
            if (v->IsAlive() && (includeInactive || v->IsLive())) out.push_back(v);
    }
    return out;
}

void VirtualCameraBase::OnEnable() {
    hasPrevious_ = false;
    if (!hasState_) {
        state_ = PoseState(state_.fieldOfView);
        hasState_ = true;
    }
}

CameraState VirtualCameraBase::PoseState(float fieldOfView) const {
    return {transform()->position(), transform()->rotation(), fieldOfView};
}

void VirtualCameraBase::UpdateCameraState(float deltaTime) {
    const uint64_t frame = Time::frameCount();
    if (frame == updatedFrame_) return;
    // Damping carries on only from the frame before; a camera left alone for a while snaps back.
    if (updatedFrame_ == UINT64_MAX || updatedFrame_ + 1 != frame) hasPrevious_ = false;
    updatedFrame_ = frame;
    // state_ keeps the old view until ComputeState returns, and implementations read it through
    // State() to damp from it.
    state_ = ComputeState(deltaTime, hasPrevious_);
    hasState_ = true;
    hasPrevious_ = true;
}

CameraState VirtualCameraBase::ShowChild(VirtualCameraBase* chosen, const CameraBlendDefinition& blend,
                                         float deltaTime) {
    VirtualCameraBase* current = liveChild_.Get();
    if (chosen != current) {
        if (chosen && current) {
            // From what is on screen now: the current child, or the blend that was still running.
            const bool midBlend = childBlend_.IsValid() && !childBlend_.IsComplete();
            // The interrupted blend's view is computed while building the new blend, before the
            // assignment replaces the old one.
            childBlend_ = CameraBlend(midBlend ? nullptr : current,
                                      midBlend ? childBlend_.State() : current->State(), chosen, blend);
        } else {
            childBlend_ = CameraBlend();
        }
        liveChild_ = chosen;
    }
    if (!chosen) return PoseState(state_.fieldOfView);
    // The outgoing camera keeps moving during the blend; one that is no longer live holds its last
    // view. A child already updated this frame returns at once.
    if (VirtualCameraBase* from = childBlend_.From(); from && from->IsLive())
        from->UpdateCameraState(deltaTime);
    chosen->UpdateCameraState(deltaTime);
    if (!childBlend_.IsValid()) return chosen->State();
    childBlend_.Advance(deltaTime);
    const CameraState s = childBlend_.State();
    // Clearing also lets go of the outgoing camera, so later frames no longer update it from here.
    if (childBlend_.IsComplete()) childBlend_ = CameraBlend();
    return s;
}

}  // namespace engine
