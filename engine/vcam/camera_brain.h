#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/vcam/camera_blend.h"
#include "engine/vcam/virtual_camera_base.h"

namespace engine {

// Sits on the rendering camera's object and, after every frame's updates, gives it the view of the
// live top-level virtual camera of highest priority (on a tie, the one created first). A change of
// camera blends from what is on screen with the default blend; the first camera cuts in.
//
// The frame stack holds the brain's blends, its first entry the active one; changing an entry's
// duration or time spent changes the running blend.
class CameraBrain : public Component {
public:
    // Before the after-update handlers that read the view it sets (the camera manager's shakes).
    static constexpr int kExecutionOrder = -2000;

    struct Frame {
        CameraBlend blend;  // valid while a blend runs; complete ones are cleared
    };

    CameraBlendDefinition defaultBlend;
    // Blends count unscaled seconds, so a paused or slowed game still finishes its camera moves.
    bool ignoreTimeScale = true;

    VirtualCameraBase* ActiveCamera() const { return active_.Get(); }
    bool IsBlending() const;
    // The blend of the first frame; null when none is running.
    CameraBlend* ActiveBlend();
    std::vector<Frame>& FrameStack() { return frames_; }
    const CameraState& CurrentState() const { return current_; }

    // Picks, blends and moves the camera now; the after-update handler does this once a frame.
    void ManualUpdate(float deltaTime);

    // (incoming, outgoing) whenever the chosen camera changes; outgoing is null for the first.
    Event<VirtualCameraBase*, VirtualCameraBase*> OnCameraActivated;

    static void Reflect(TypeBuilder<CameraBrain>& t) {
        t.Field("defaultBlend", &CameraBrain::defaultBlend)
            .Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
    }

protected:
    void AfterUpdate() override;

private:
    VirtualCameraBase* ChooseCamera(const std::vector<VirtualCameraBase*>& live) const;

    std::vector<Frame> frames_{Frame{}};
    Ref<VirtualCameraBase> active_;
    CameraState current_;
};

}  // namespace engine
