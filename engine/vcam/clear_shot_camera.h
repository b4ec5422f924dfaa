#pragma once

#include "engine/physics/layer_mask.h"
#include "engine/vcam/virtual_camera_base.h"

namespace engine {

// Shows the child camera of highest priority whose line of sight to the target is clear (a ray cast
// from the child's view to the target, ignoring triggers and the target's own colliders). When every
// child is blocked it keeps the one it shows, or takes the first of highest priority.
class ClearShotCamera : public VirtualCameraBase {
public:
    Ref<Transform> lookAt;  // the target to keep in sight; without one the best child wins
    LayerMask obstacles = LayerMask::Everything();
    CameraBlendDefinition defaultBlend;
    float fieldOfView = 60.0f;  // the view when there is no child

    // The child shown now (blending in); null when there is none.
    VirtualCameraBase* LiveChildCamera() const { return LiveChild(); }
    // True when nothing on the obstacle layers stands between the view and the target.
    bool HasClearView(const CameraState& view) const;

    static void Reflect(TypeBuilder<ClearShotCamera>& t) {
        t.Base<VirtualCameraBase>()
            .Field("lookAt", &ClearShotCamera::lookAt)
            .Field("obstacles", &ClearShotCamera::obstacles)
            .Field("defaultBlend", &ClearShotCamera::defaultBlend)
            .Field("fieldOfView", &ClearShotCamera::fieldOfView);
    }

protected:
    CameraState ComputeState(float deltaTime, bool hasPrevious) override;
};

}  // namespace engine
