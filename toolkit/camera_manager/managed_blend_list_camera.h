/*
 * Gives a managed camera typed access to its blend-list camera, so callers need no cast.
 */
#pragma once

#include "engine/vcam/blend_list_camera.h"
#include "toolkit/camera_manager/managed_camera.h"

namespace DrovaneTools::Cameras {

// A managed camera on a blend-list camera.
class ManagedBlendListCamera : public ManagedCamera {
public:
    // Null before FindReferences has run, and when the virtual camera is of another kind.
    engine::BlendListCamera* BlendListCamera() const { return blendListCamera_.Get(); }

    void FindReferences() override;

    static void Reflect(engine::TypeBuilder<ManagedBlendListCamera>& t) { t.Base<ManagedCamera>(); }

private:
    engine::Ref<engine::BlendListCamera> blendListCamera_;
};

}  // namespace DrovaneTools::Cameras
