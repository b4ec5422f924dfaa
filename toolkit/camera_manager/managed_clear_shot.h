/*
 * Gives a managed camera typed access to its clear-shot camera, so callers need no cast.
 */
#pragma once

#include "engine/vcam/clear_shot_camera.h"
#include "toolkit/camera_manager/managed_camera.h"

namespace DrovaneTools::Cameras {

// A managed camera on a clear-shot camera.
class ManagedClearShot : public ManagedCamera {
public:
    // Null before FindReferences has run, and when the virtual camera is of another kind.
    engine::ClearShotCamera* ClearShotCamera() const { return clearShotCamera_.Get(); }

    void FindReferences() override;

    static void Reflect(engine::TypeBuilder<ManagedClearShot>& t) { t.Base<ManagedCamera>(); }

private:
    engine::Ref<engine::ClearShotCamera> clearShotCamera_;
};

}  // namespace DrovaneTools::Cameras
