/*
 * Takes the virtual camera the base class found and keeps it as a blend-list camera, or null.
 */
#include "toolkit/camera_manager/managed_blend_list_camera.h"

namespace DrovaneTools::Cameras {

SY_REGISTER_TYPE(ManagedBlendListCamera);

void ManagedBlendListCamera::FindReferences() {
    ManagedCamera::FindReferences();
    blendListCamera_ = dynamic_cast<engine::BlendListCamera*>(VirtualCamera());
}

}  // namespace DrovaneTools::Cameras
