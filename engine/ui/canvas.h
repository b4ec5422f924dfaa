#pragma once

#include "engine/data/reflection.h"
#include "engine/ui/ui_behaviour.h"

namespace engine {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
inline void ReflectEnum(EnumBuilder<RenderMode>& e) {
    e.Value("ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay)
        .Value("ScreenSpaceCamera", RenderMode::ScreenSpaceCamera)
        .Value("WorldSpace", RenderMode::WorldSpace);
}

// The root of a drawn UI hierarchy: a screen-space overlay covering the whole screen, drawn over
// the 3D view. Canvases draw in ascending sortingOrder (ties in the order they were enabled); a
// canvas inside another draws with its parent unless it overrides the sorting.
//
// Only the overlay mode is drawn; the other modes are accepted in data and drawn as overlays.
class Canvas final : public UIBehaviour {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;      // nested canvases only
    int additionalShaderChannels = 0;  // kept for authoring tools; the sprite shader needs none

    // Pixels per canvas unit, set by a CanvasScaler on the same object (1 without one).
    float scaleFactor() const { return scaleFactor_; }
    // A root canvas has no enabled canvas above it.
    bool isRootCanvas() const;
    // The canvas this one draws with: itself when root or sorting on its own.
    Canvas* rootCanvas();
    bool drawsSeparately() const { return isRootCanvas() || overrideSorting; }
    RectTransform* rectTransform() const;

    // Lays out every canvas now (sizes, layout groups, positions) instead of at the frame's UI point.
    static void ForceUpdateCanvases();

    static void Reflect(TypeBuilder<Canvas>& t);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiSystem;
    // A root canvas covers the screen at its scale factor.
    void UpdateRoot();

    // Everything UpdateRoot reads and writes, as it was when it last ran (compared bytewise).
    struct RootInputs {
        int width, height;
        float dpi;
        const void* scaler;
        float scaler0[5];
        int scaler1[4];
        uint64_t worldVersion;  // of its own pose and every one above it
        float rect[14];
    };
    void FillRootInputs(RootInputs& in) const;

    float scaleFactor_ = 1.0f;
    uint64_t enableSeq_ = 0;
    RootInputs rootInputs_{};
    bool rootInputsValid_ = false;
};

}  // namespace engine
