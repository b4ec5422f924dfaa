/*
 * Runs the UI of a world in two steps: Layout places rectangles from the root canvases down, then
 * Collect walks the canvases in drawing order, handing alpha, interactability and clip from parent
 * to child. One walk serves drawing, state visuals and pointer tests, as chosen by Pass, and
 * refills targets_ each time. Layout has to come first because masks take their clip from the
 * placed rectangles. Later entries in targets_ lie on top, so RaycastAll reads the list backwards.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/render/render_system.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine {

UiSystem& UiSystem::Of(World& world) {
    // Pointer handling joins the same world as soon as there is UI to point at.
    EventSystem::Of(world);
    return world.Service<UiSystem>();
}

UiSystem* UiSystem::Find() {
    return World::FindCurrentService<UiSystem>();
}

void UiSystem::Register(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) != canvases_.end()) return;
    // This number settles ties in DrawOrder. A canvas that is unregistered and registered again
    // gets a higher one, and so moves in front of others with the same sortingOrder.
    canvas->enableSeq_ = nextSeq_++;
    canvases_.push_back(canvas);
}

void UiSystem::Unregister(Canvas* canvas) {
    std::erase(canvases_, canvas);
}

void UiSystem::OnPhase(FramePhase phase) {
    if (phase != FramePhase::UiLayout) return;
    if (RenderSystem::renderer()) {
        BuildOverlay();
    } else {
        // Nothing will draw the overlay; layout and the visuals' state still matter to the game.
        Layout();
        Collect(Pass::Visuals);
    }
    // Handed over on both paths; without a renderer, Collect has just left the list empty.
    RenderSystem::Of(World::Current()).SetOverlay(&overlay_);
}

void UiSystem::Layout() {
    // Snapshot: dimension-change handlers may enable or disable canvases.
    const std::vector<Canvas*> canvases = canvases_;
    for (Canvas* c : canvases) {
        // Tested at each canvas's turn, since handlers run for an earlier one may have changed
        // things after the snapshot. Nested canvases are skipped here and reached by the recursion
        // from their root.
        if (!IsPresent(c) || !c->IsActiveAndEnabled() || !c->isRootCanvas()) continue;
        c->UpdateRoot();
        if (RectTransform* rt = c->rectTransform()) LayoutSubtree(*rt);
    }
}

void UiSystem::LayoutSubtree(RectTransform& rt) {
    // The order of steps carries sizes downwards: fitters run before Apply settles this rectangle,
    // layout groups arrange once its size is known, and only then do the children go through the
    // same steps.
    for (ContentSizeFitter* f : rt.sceneObject()->GetComponents<ContentSizeFitter>())
        if (f->IsActiveAndEnabled()) f->Fit();
    rt.Apply();
    const Vector2 size = rt.size();
    if (size.x != rt.lastSize_.x || size.y != rt.lastSize_.y) {
        // A negative lastSize_.x marks a rectangle that has not been laid out yet; its first size
        // is stored without reporting a change.
        const bool first = rt.lastSize_.x < 0.0f;
        // Stored before the handlers run, so one that triggers another layout does not get the
        // same size reported again.
        rt.lastSize_ = size;
        if (!first)
            for (UIBehaviour* b : rt.sceneObject()->GetComponents<UIBehaviour>())
                if (b->IsActiveAndEnabled()) b->OnRectTransformDimensionsChange();
    }
    for (LayoutGroup* g : rt.sceneObject()->GetComponents<LayoutGroup>())
        if (g->IsActiveAndEnabled()) g->Arrange(rt);
    // A copy, because handlers run during the recursion may change the child list while it is
    // being looped over.
    const std::vector<Transform*> children = rt.transform()->children();
    for (Transform* child : children) {
        SceneObject* o = child->sceneObject();
        if (!o->activeInHierarchy()) continue;
        // A child without a RectTransform ends the descent, so rectangles further below it are not
        // laid out from here.
        if (RectTransform* crt = o->GetComponent<RectTransform>()) LayoutSubtree(*crt);
    }
}

std::vector<Canvas*> UiSystem::DrawOrder() const {
    std::vector<Canvas*> order;
    for (Canvas* c : canvases_)
        if (IsPresent(c) && c->IsActiveAndEnabled() && c->drawsSeparately()) order.push_back(c);
    std::stable_sort(order.begin(), order.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->enableSeq_ < b->enableSeq_;
    });
    return order;
}

namespace {

// The clip of a masking rectangle (its screen bounds) within the clip it sits in.
bool ApplyMasks(const SceneObject& object, bool& clipped, Rect& clip) {
    bool changed = false;
    for (const RectMask2D* m : object.GetComponents<RectMask2D>()) {
        if (!m->IsActiveAndEnabled()) continue;
        const RectTransform* rt = object.GetComponent<RectTransform>();
        if (!rt) continue;
        Rect r = rt->WorldRect();
        if (clipped) {
            const float x0 = std::max(r.xMin(), clip.xMin()), y0 = std::max(r.yMin(), clip.yMin());
            const float x1 = std::min(r.xMax(), clip.xMax()), y1 = std::min(r.yMax(), clip.yMax());
            // The inner max keeps rectangles that do not meet from giving a negative size: 0 to 10
            // against a clip of 20 to 30 gives x0 = 20 and x1 = 10, which becomes an empty clip at
            // 20.
            r = Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
        }
        clip = r;
        clipped = true;
        changed = true;
    }
    return changed;
}

}  // namespace

void UiSystem::Collect(Pass pass) {
    targets_.clear();
    // A pointer test leaves the overlay alone; clearing it here would wipe the sprites already
    // built for drawing.
    if (pass != Pass::Targets) overlay_.Clear();
    for (Canvas* c : DrawOrder()) {
        SceneObject* o = c->sceneObject();
        // A canvas drawn on its own still inherits the groups and masks above it.
        WalkState w;
        if (Transform* parent = o->transform()->parent()) {
            const CanvasGroup::State s = CanvasGroup::Effective(*parent->sceneObject());
            w.alpha = s.alpha;
            w.interactable = s.interactable;
            w.blocks = s.blocksRaycasts;
            std::vector<const SceneObject*> chain;
            // Gathered from the parent upwards and then applied in reverse, so masks narrow the
            // clip from the outermost inwards, as they do in Walk.
            for (Transform* t = parent; t; t = t->parent())
                chain.push_back(t->sceneObject());
            for (auto it = chain.rbegin(); it != chain.rend(); ++it)
                ApplyMasks(**it, w.clipped, w.clip);
        }
        Walk(*o, w, pass);
    }
    if (pass != Pass::Targets) overlay_.SetClip(false);
}

// The state is passed by value, so what a group or mask changes here reaches this object's
// descendants but not its siblings.
void UiSystem::Walk(SceneObject& object, WalkState w, Pass pass) {
    CanvasGroup::State s{w.alpha, w.interactable, w.blocks};
    CanvasGroup::Apply(object, s);
    w.alpha = s.alpha;
    w.interactable = s.interactable;
    w.blocks = s.blocksRaycasts;
    // Tints are set before this object's graphics are populated, so a press shows in the same
    // build.
    if (pass != Pass::Targets)
        for (Selectable* sel : object.GetComponents<Selectable>())
            if (sel->IsActiveAndEnabled()) sel->UpdateVisual(w.interactable);
    // A mask clips what is below it, not its own graphics.
    for (Graphic* g : object.GetComponents<Graphic>()) {
        if (!g->IsActiveAndEnabled()) continue;
        if (pass == Pass::Draw && w.alpha > 0.0f) {
            overlay_.SetClip(w.clipped, w.clip);
            UiDrawContext ctx{overlay_, w.alpha};
            g->Populate(ctx);
        }
        // Recorded in every pass and even at zero alpha: being invisible does not by itself take a
        // graphic out of pointer tests, whereas a group that lets raycasts through does.
        targets_.push_back({g, w.blocks && g->raycastTarget, w.clipped, w.clip});
    }
    ApplyMasks(object, w.clipped, w.clip);
    for (Transform* child : object.transform()->children()) {
        SceneObject* o = child->sceneObject();
        if (!o->activeInHierarchy()) continue;
        if (const Canvas* nested = o->GetComponent<Canvas>();
            nested && nested->IsActiveAndEnabled() && nested->overrideSorting)
            continue;  // drawn in its own place in the order
        Walk(*o, w, pass);
    }
}

const SpriteList& UiSystem::BuildOverlay() {
    Layout();
    Collect(Pass::Draw);
    return overlay_;
}

std::vector<Graphic*> UiSystem::RaycastAll(Vector2 screenPoint) {
    // Layout and targets are renewed on each call, so the test sees changes made since the last
    // frame's pass, at the cost of a full walk.
    Layout();
    Collect(Pass::Targets);
    std::vector<Graphic*> hits;
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it)
        if (it->blocks && (!it->clipped || it->clip.Contains(screenPoint)) &&
            it->graphic->Raycast(screenPoint))
            hits.push_back(it->graphic);
    return hits;
}

Graphic* UiSystem::Raycast(Vector2 screenPoint) {
    const std::vector<Graphic*> hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front();
}

}  // namespace engine
