/*
 * Gives a managed camera typed access to its mixing camera, so callers need no cast.
 */
#pragma once

#include "engine/vcam/mixing_camera.h"
#include "toolkit/camera_manager/managed_camera.h"

namespace DrovaneTools::Cameras {

// A managed camera on a mixing camera.
class ManagedMixingCamera : public ManagedCamera {
public:
    // Null before FindReferences has run, and when the virtual camera is of another kind.
    engine::MixingCamera* MixingCamera() const { return mixingCamera_.Get(); }

    void FindReferences() override;

    static void Reflect(engine::TypeBuilder<ManagedMixingCamera>& t) { t.Base<ManagedCamera>(); }

private:
    engine::Ref<engine::MixingCamera> mixingCamera_;
};

}  // namespace DrovaneTools::Cameras
