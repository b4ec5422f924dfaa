/*
 * Takes the virtual camera the base class found and keeps it as a mixing camera, or null.
 */
#include "toolkit/camera_manager/managed_mixing_camera.h"

namespace DrovaneTools::Cameras {

SY_REGISTER_TYPE(ManagedMixingCamera);

void ManagedMixingCamera::FindReferences() {
    ManagedCamera::FindReferences();
    mixingCamera_ = dynamic_cast<engine::MixingCamera*>(VirtualCamera());
}

}  // namespace DrovaneTools::Cameras
