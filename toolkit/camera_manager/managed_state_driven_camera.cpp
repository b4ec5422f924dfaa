/*
 * Takes the virtual camera the base class found and keeps it as a state-driven camera, or null.
 */
#include "toolkit/camera_manager/managed_state_driven_camera.h"

namespace DrovaneTools::Cameras {

SY_REGISTER_TYPE(ManagedStateDrivenCamera);

void ManagedStateDrivenCamera::FindReferences() {
    ManagedCamera::FindReferences();
    stateDrivenCamera_ = dynamic_cast<engine::StateDrivenCamera*>(VirtualCamera());
}

}  // namespace DrovaneTools::Cameras
