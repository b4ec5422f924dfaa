/*
 * Takes the virtual camera the base class found and keeps it as a free-look camera, or null.
 */
#include "toolkit/camera_manager/managed_free_look.h"

namespace DrovaneTools::Cameras {

SY_REGISTER_TYPE(ManagedFreeLook);

void ManagedFreeLook::FindReferences() {
    ManagedCamera::FindReferences();
    freeLookCamera_ = dynamic_cast<engine::FreeLookCamera*>(VirtualCamera());
}

}  // namespace DrovaneTools::Cameras
