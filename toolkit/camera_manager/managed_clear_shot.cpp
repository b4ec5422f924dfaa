/*
 * Takes the virtual camera the base class found and keeps it as a clear-shot camera, or null.
 */
#include "toolkit/camera_manager/managed_clear_shot.h"

namespace DrovaneTools::Cameras {

SY_REGISTER_TYPE(ManagedClearShot);

void ManagedClearShot::FindReferences() {
    ManagedCamera::FindReferences();
    clearShotCamera_ = dynamic_cast<engine::ClearShotCamera*>(VirtualCamera());
}

}  // namespace DrovaneTools::Cameras
