/*
 * Gives a managed camera typed access to its free-look camera, so callers need no cast.
 */
#pragma once

#include "engine/vcam/free_look_camera.h"
#include "toolkit/camera_manager/managed_camera.h"

namespace DrovaneTools::Cameras {

// A managed camera on a free-look camera.
class ManagedFreeLook : public ManagedCamera {
public:
    // Null before FindReferences has run, and when the virtual camera is of another kind.
    engine::FreeLookCamera* FreeLookCamera() const { return freeLookCamera_.Get(); }

    void FindReferences() override;

    static void Reflect(engine::TypeBuilder<ManagedFreeLook>& t) { t.Base<ManagedCamera>(); }

private:
    engine::Ref<engine::FreeLookCamera> freeLookCamera_;
};

}  // namespace DrovaneTools::Cameras
