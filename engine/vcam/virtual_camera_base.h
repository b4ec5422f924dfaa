#pragma once

#include <cstdint>
#include <vector>

#include "engine/data/reflection.h"
#include "engine/scene/component.h"
#include "engine/vcam/camera_blend.h"
#include "engine/vcam/camera_state.h"

namespace engine {

// A view the rendering camera can take. The brain (on the rendering camera) drives the top-level
// ones and shows the live one of highest priority; cameras whose parent object holds a virtual
// camera are children, driven and chosen by that parent. Live means active and enabled.
class VirtualCameraBase : public Component {
public:
    int priority = 10;

    // The view computed by the last update; the object's pose before the first one (a camera whose
    // object was deactivated before it ever came alive still has a place to blend from).
    CameraState State() const { return hasState_ ? state_ : PoseState(state_.fieldOfView); }
    bool IsLive() const { return IsActiveAndEnabled(); }
    // The nearest virtual camera on an ancestor object; null for a top-level camera.
    VirtualCameraBase* ParentCamera() const;
    // Virtual cameras on the direct child objects, in child order (inactive ones too when asked).
    std::vector<VirtualCameraBase*> ChildCameras(bool includeInactive = false) const;

    // Computes this frame's view; a second call in the same frame does nothing, so a camera shared by
    // two parents is not damped twice.
    void UpdateCameraState(float deltaTime);
    // The next update snaps to its targets instead of damping toward them.
    void ForgetPrevious() { hasPrevious_ = false; }

    static void Reflect(TypeBuilder<VirtualCameraBase>& t) {
        t.Field("priority", &VirtualCameraBase::priority);
    }

protected:
    // The view for this frame. hasPrevious is false on the first update after going live: snap.
    virtual CameraState ComputeState(float deltaTime, bool hasPrevious) = 0;
    void OnEnable() override;

    // For cameras that show one child at a time: blends to chosen when it changes (a cut the first
    // time), and returns the view of the child, or of the blend.
    CameraState ShowChild(VirtualCameraBase* chosen, const CameraBlendDefinition& blend, float deltaTime);
    VirtualCameraBase* LiveChild() const { return liveChild_.Get(); }
    const CameraBlend& ChildBlend() const { return childBlend_; }
    // The object's own pose with this camera's lens: the view when there is nothing to show.
    CameraState PoseState(float fieldOfView) const;

private:
    CameraState state_;
    bool hasState_ = false;
    bool hasPrevious_ = false;
    uint64_t updatedFrame_ = UINT64_MAX;
    Ref<VirtualCameraBase> liveChild_;
    CameraBlend childBlend_;
};

}  // namespace engine
