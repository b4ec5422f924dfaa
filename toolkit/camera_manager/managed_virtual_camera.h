/*
 * Gives a managed camera typed access to its plain virtual camera, so callers need no cast.
 */
#pragma once

#include "engine/vcam/virtual_camera.h"
#include "toolkit/camera_manager/managed_camera.h"

namespace DrovaneTools::Cameras {

// A managed camera on a plain virtual camera.
class ManagedVirtualCamera : public ManagedCamera {
public:
    // Null before FindReferences has run, and when the virtual camera is of another kind.
    engine::VirtualCamera* SingleVirtualCamera() const { return singleVirtualCamera_.Get(); }

    void FindReferences() override;

    static void Reflect(engine::TypeBuilder<ManagedVirtualCamera>& t) { t.Base<ManagedCamera>(); }

private:
    engine::Ref<engine::VirtualCamera> singleVirtualCamera_;
};

}  // namespace DrovaneTools::Cameras
