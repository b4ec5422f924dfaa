/*
 * Gives a managed camera typed access to its state-driven camera, so callers need no cast.
 */
#pragma once

#include "engine/vcam/state_driven_camera.h"
#include "toolkit/camera_manager/managed_camera.h"

namespace DrovaneTools::Cameras {

// A managed camera on a state-driven camera.
class ManagedStateDrivenCamera : public ManagedCamera {
public:
    // Null before FindReferences has run, and when the virtual camera is of another kind.
    engine::StateDrivenCamera* StateDrivenCamera() const { return stateDrivenCamera_.Get(); }

    void FindReferences() override;

    static void Reflect(engine::TypeBuilder<ManagedStateDrivenCamera>& t) { t.Base<ManagedCamera>(); }

private:
    engine::Ref<engine::StateDrivenCamera> stateDrivenCamera_;
};

}  // namespace DrovaneTools::Cameras
