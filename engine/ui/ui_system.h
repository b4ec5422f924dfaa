#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/render/render_frame.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas_group.h"

namespace engine {

class Canvas;
class Graphic;
class RectTransform;
class Selectable;

// The UI of one World: at the UI point of each frame it lays out what changed on the enabled
// canvases (root sizes, layout groups, positions), then builds the overlay sprite list that the
// render system draws over the 3D view. It also answers ray-casts for the event system, top-most
// first.
//
// Layout visits only rectangles marked dirty (by their setters, a parent's size, activation,
// children added, removed or reordered, components enabled) and the paths down to them; layout
// inputs kept in plain fields (texts, groups, fitters, layout elements) are compared each pass.
// The drawing order of graphics, selectables, groups and masks is kept until the UI's structure
// changes; groups' and masks' values are read afresh on every pass and ray-cast.
class UiSystem final : public IWorldSystem {
public:
    static UiSystem& Of(World& world);
    static UiSystem* Find();

    void OnPhase(FramePhase phase) override;
    void OnObjectDestroyed(SceneObject& object) override;
    void OnHierarchyChanged(SceneObject& object) override;
    void OnComponentStateChanged(Component& component) override;
    void OnComponentDestroyed(Component& component) override;
    void OnSiblingOrderChanged(SceneObject& object) override;

    // Sizes, layout groups and positions of every enabled canvas, now (what changed since the
    // last pass).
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
    // An object with canvas groups, in the state of the groups above it.
    struct GroupNode {
        const SceneObject* object;
        int parent;                // -1: nothing above
        CanvasGroup::State state;  // evaluated on each pass
    };
    // An object with masks, in the clip of the one above.
    struct ClipNode {
        const SceneObject* object;
        int parent;
        bool clipped = false;
        Rect clip;           // screen pixels
        uint64_t stamp = 0;  // the pass it was evaluated in
    };
    // A selectable's visual update or a graphic's drawing and hit test, in drawing order.
    struct Op {
        Selectable* selectable;
        Graphic* graphic;
        int group;
        int clip;
    };
    enum class Pass {
        Targets,  // groups and masks for pointer tests
        Visuals,  // and selectables' state visuals, no geometry (no renderer to draw it)
        Draw,     // and the overlay's geometry
    };
    static void LayoutNode(UiSystem* ui, RectTransform& rt, bool all, bool self);
    void Watch(RectTransform& rt);
    uint64_t LayoutInputs(const RectTransform& rt) const;
    void CheckWatched();
    void StructureChanged() { ++structureVersion_; }
    bool InUi(const SceneObject& object) const;
    void FillDrawOrder(std::vector<Canvas*>& order) const;
    // The drawing order and the root canvases, again when the structure or a canvas's sorting
    // fields changed.
    void RefreshCanvases();
    // Chains of the groups or masks on `from` and above it, root-most first; returns the last.
    int AncestorGroups(const Transform* from);
    int AncestorClips(const Transform* from);
    const ClipNode* ClipOf(int index);
    void EnsureBuilt();
    void Build(SceneObject& object, int group, int clip);
    void Evaluate();
    void Collect(Pass pass);
    // Calls hit(graphic) top-most first until it returns false.
    template <class F>
    void ForEachHit(Vector2 screenPoint, F&& hit);

    std::vector<Canvas*> canvases_;
    uint64_t nextSeq_ = 1;
    SpriteList overlay_;
    int layoutDepth_ = 0;
    std::vector<Canvas*> layoutCanvases_;
    std::vector<Ref<RectTransform>> watched_;
    uint64_t structureVersion_ = 1;
    uint64_t builtVersion_ = 0;
    std::vector<Canvas*> builtOrder_;
    uint64_t canvasesVersion_ = 0;
    std::vector<std::pair<int, bool>> canvasFields_;  // sortingOrder, overrideSorting
    std::vector<Canvas*> order_;
    std::vector<Canvas*> roots_;
    uint64_t evalStamp_ = 0;
    std::vector<GroupNode> groups_;
    std::vector<ClipNode> clips_;
    std::vector<Op> ops_;
};

}  // namespace engine
