/*
 * Takes the virtual camera the base class found and keeps it as a single virtual camera, or null.
 */
#include "toolkit/camera_manager/managed_virtual_camera.h"

namespace DrovaneTools::Cameras {

SY_REGISTER_TYPE(ManagedVirtualCamera);

void ManagedVirtualCamera::FindReferences() {
    ManagedCamera::FindReferences();
    singleVirtualCamera_ = dynamic_cast<engine::VirtualCamera*>(VirtualCamera());
}

}  // namespace DrovaneTools::Cameras
