#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/render/render_frame.h"
#include "engine/scene/world.h"

namespace engine {

class Canvas;
class Graphic;
class RectTransform;

// The UI of one World: at the UI point of each frame it lays out every enabled canvas (root sizes,
// layout groups, positions), then builds the overlay sprite list that the render system draws over
// the 3D view. It also answers ray-casts for the event system, top-most first.
class UiSystem final : public IWorldSystem {
public:
    static UiSystem& Of(World& world);
    static UiSystem* Find();

    void OnPhase(FramePhase phase) override;

    // Sizes, layout groups and positions of every enabled canvas, now.
    void Layout();
    // One rectangle and everything below it (content size fitters, layout groups, positions).
    static void LayoutSubtree(RectTransform& root);
    // Lays out and rebuilds the overlay.
    const SpriteList& BuildOverlay();
    const SpriteList& overlay() const { return overlay_; }

    // Raycast targets under the screen point, top-most first. Graphics below a group that does
    // not block raycasts are passed through.
    std::vector<Graphic*> RaycastAll(Vector2 screenPoint);
    Graphic* Raycast(Vector2 screenPoint);

    // Canvases in drawing order (the separately drawn ones: roots and overriding nested ones).
    std::vector<Canvas*> DrawOrder() const;

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);

private:
    struct Target {
        Graphic* graphic;
        bool blocks;
        bool clipped;
        Rect clip;  // screen pixels; only under a mask
    };
    // What a node inherits from above: the groups' combined state and the masks' clip.
    struct WalkState {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocks = true;
        bool clipped = false;
        Rect clip;
    };
    // What a walk over the canvases does besides gathering raycast targets.
    enum class Pass {
        Targets,  // nothing more (pointer tests)
        Visuals,  // selectables' state visuals, no geometry (no renderer to draw it)
        Draw,     // the visuals and the overlay's geometry
    };
    void Walk(SceneObject& object, WalkState state, Pass pass);
    void Collect(Pass pass);

    std::vector<Canvas*> canvases_;
    uint64_t nextSeq_ = 1;
    SpriteList overlay_;
    std::vector<Target> targets_;  // in drawing order
};

}  // namespace engine
