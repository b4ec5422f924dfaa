/*
 * Lays out the rectangles under the root canvases, then flattens the object tree into one list of
 * operations in drawing order. That list is walked forwards to tint selectables and fill the
 * overlay, and backwards to find what lies under a pointer. Scene hooks report structural changes,
 * and the canvas lists and operations are rebuilt when structureVersion_ no longer matches; fields
 * that change without a hook are compared or read again on each pass. Layout has to run before
 * Collect, because masks and graphics read the rectangles it places.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/fnv1a.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine {

UiSystem& UiSystem::Of(World& world) {
    // Pointer handling joins the same world as soon as there is UI to point at.
    EventSystem::Of(world);
    return world.Service<UiSystem>();
}

UiSystem* UiSystem::Find() {
    return World::FindCurrentService<UiSystem>();
}

// Registering twice is harmless. A canvas that was unregistered and comes back gets a new sequence
// number, so it draws above the others with the same sortingOrder.
void UiSystem::Register(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) != canvases_.end()) return;
    canvas->enableSeq_ = nextSeq_++;
    canvases_.push_back(canvas);
    StructureChanged();
}

void UiSystem::Unregister(Canvas* canvas) {
    std::erase(canvases_, canvas);
    StructureChanged();
}

void UiSystem::OnPhase(FramePhase phase) {
    if (phase != FramePhase::UiLayout) return;
    if (RenderSystem::renderer()) {
        BuildOverlay();
    } else {
        // Nothing will draw the overlay; layout and the visuals' state still matter to the game.
        Layout();
        // This pass updates the selectables' tints but populates no graphic, so the overlay handed
        // over below is empty.
        Collect(Pass::Visuals);
    }
    RenderSystem::Of(World::Current()).SetOverlay(&overlay_);
}

// --- what changed --------------------------------------------------------------------------------

bool UiSystem::InUi(const SceneObject& object) const {
    // Objects of the 3D world come and go all the time; only those on or under a rectangle count.
    for (const Transform* t = object.transform(); t; t = t->parent())
        if (t->sceneObject()->GetComponent<RectTransform>()) return true;
    return false;
}

void UiSystem::OnObjectDestroyed(SceneObject& object) {
    // Always: the drawing order may hold its components.
    StructureChanged();
    // The entry in watched_ is not searched for here; with the flag down, CheckWatched drops it on
    // its next run.
    if (RectTransform* rt = object.GetComponent<RectTransform>()) rt->watched_ = false;
}

void UiSystem::OnHierarchyChanged(SceneObject& object) {
    if (!InUi(object)) return;
    StructureChanged();
    if (RectTransform* rt = object.GetComponent<RectTransform>()) {
        // An object without a rectangle of its own cannot be marked, so its direct parent's
        // rectangle is marked in its place.
        rt->MarkLayoutDirty();
    } else if (Transform* parent = object.transform()->parent()) {
        if (RectTransform* prt = parent->sceneObject()->GetComponent<RectTransform>()) prt->MarkLayoutDirty();
    }
}

void UiSystem::OnComponentStateChanged(Component& component) {
    if (!dynamic_cast<UIBehaviour*>(&component)) return;
    // Any UI component may feed the layout or own an operation in the list, so a state change both
    // invalidates the list and marks the rectangle. OnComponentDestroyed does the same.
    StructureChanged();
    if (RectTransform* rt = component.sceneObject()->GetComponent<RectTransform>()) rt->MarkLayoutDirty();
}

void UiSystem::OnComponentDestroyed(Component& component) {
    if (!dynamic_cast<UIBehaviour*>(&component)) return;
    StructureChanged();
    if (RectTransform* rt = component.sceneObject()->GetComponent<RectTransform>()) rt->MarkLayoutDirty();
}

void UiSystem::OnSiblingOrderChanged(SceneObject& object) {
    if (!InUi(object)) return;
    StructureChanged();
    if (RectTransform* rt = object.GetComponent<RectTransform>()) rt->MarkLayoutDirty();
}

// --- layout --------------------------------------------------------------------------------------

void UiSystem::Layout() {
    // Must come first: it turns edits of plain fields into dirty marks, which the walk below then
    // follows.
    CheckWatched();
    // Snapshot: dimension-change handlers may enable or disable canvases (or lay out again).
    std::vector<Canvas*> nested;
    // The outermost call reuses a member buffer. A call made from inside a handler needs its own
    // vector, or it would overwrite the list the outer loop is still iterating.
    std::vector<Canvas*>& canvases = layoutDepth_ == 0 ? layoutCanvases_ : nested;
    RefreshCanvases();
    canvases.assign(roots_.begin(), roots_.end());
    ++layoutDepth_;
    for (Canvas* c : canvases) {
        // Handlers of an earlier canvas may have changed this one.
        if (!IsPresent(c) || !c->IsActiveAndEnabled() || !c->isRootCanvas()) continue;
        c->UpdateRoot();
        // Without a mark on the root or below it, the whole canvas is skipped.
        if (RectTransform* rt = c->rectTransform())
            if (rt->needsLayout_ || rt->childNeedsLayout_) LayoutNode(this, *rt, false, false);
    }
    --layoutDepth_;
}

// Lays out every active rectangle below, marked or not. In a world without a UiSystem the pointer
// is null, so the rectangles stay marked and unwatched.
void UiSystem::LayoutSubtree(RectTransform& rt) {
    LayoutNode(rt.world().FindService<UiSystem>(), rt, true, true);
}

namespace {
thread_local std::vector<Transform*> childScratch;

bool HasGroup(const SceneObject& o) {
    return o.GetComponent<LayoutGroup>() != nullptr;
}
}  // namespace

// With `all` the whole active subtree is laid out; `self` forces only this rectangle. The order
// matters: fitters set the size, Apply places the rectangle, handlers hear of a new size, groups
// arrange the children, and only then are the children visited. The mark is cleared before that
// work starts, so one set again during it is not wiped here.
void UiSystem::LayoutNode(UiSystem* ui, RectTransform& rt, bool all, bool self) {
    if (all || self || rt.needsLayout_) {
        // Without a UI to lay it out again later, the rectangle stays marked.
        rt.needsLayout_ = ui == nullptr;
        rt.arranging_ = true;
        SceneObject& o = *rt.sceneObject();
        // Lists of components only where there are some: a moving rectangle is laid out often.
        if (o.GetComponent<ContentSizeFitter>())
            for (ContentSizeFitter* f : o.GetComponents<ContentSizeFitter>())
                if (f->IsActiveAndEnabled()) f->Fit();
        rt.Apply();
        const Vector2 size = rt.size();
        if (size.x != rt.lastSize_.x || size.y != rt.lastSize_.y) {
            // A negative last width counts as a first layout: the size is recorded and no handler
            // is called.
            const bool first = rt.lastSize_.x < 0.0f;
            rt.lastSize_ = size;
            if (!first)
                for (UIBehaviour* b : o.GetComponents<UIBehaviour>())
                    if (b->IsActiveAndEnabled()) b->OnRectTransformDimensionsChange();
        }
        if (HasGroup(o))
            for (LayoutGroup* g : o.GetComponents<LayoutGroup>())
                if (g->IsActiveAndEnabled()) g->Arrange(rt);
        rt.arranging_ = false;
        // Comes after the work so that the stored hash describes the state just laid out; a hash
        // taken earlier could differ from it and cause another layout on the next pass.
        if (ui) ui->Watch(rt);
    }
    // Children placed in another rectangle than last time are laid out again, whatever their marks.
    const Rect r = rt.rect();
    // If this rectangle grows from 200 to 300 wide, each active child is forced through `self`. A
    // child whose own rectangle comes out unchanged passes false to its children, so the forced
    // layout stops there.
    const bool moved = r != rt.childrenLaidOutIn_;
    rt.childrenLaidOutIn_ = r;
    rt.childNeedsLayout_ = false;
    // A copy of the children on a shared stack: handlers may reparent.
    const size_t begin = childScratch.size();
    const std::vector<Transform*>& children = rt.transform()->children();
    childScratch.insert(childScratch.end(), children.begin(), children.end());
    const size_t end = childScratch.size();
    for (size_t i = begin; i < end; ++i) {
        SceneObject* o = childScratch[i]->sceneObject();
        if (!o->activeInHierarchy()) continue;
        RectTransform* crt = o->GetComponent<RectTransform>();
        if (crt && (all || moved || crt->needsLayout_ || crt->childNeedsLayout_))
            LayoutNode(ui, *crt, all, moved);
    }
    childScratch.resize(begin);
    // The flag was cleared before the children were visited, so finding it set means something
    // below was marked meanwhile. It stays set only if an active child still has a mark, which
    // leads the next pass back here.
    if (rt.childNeedsLayout_ || ui == nullptr) {
        // Marks made while laying out below: keep this path only for what is still to do.
        bool pending = ui == nullptr;
        for (Transform* child : rt.transform()->children()) {
            const SceneObject* o = child->sceneObject();
            const RectTransform* crt = o->activeInHierarchy() ? o->GetComponent<RectTransform>() : nullptr;
            if (crt && (crt->needsLayout_ || crt->childNeedsLayout_)) pending = true;
        }
        rt.childNeedsLayout_ = pending;
    }
}

// Rectangles whose layout reads plain fields (texts, groups, fitters, layout elements, and the
// places of a group's children) are compared on each pass instead of being told of changes.
void UiSystem::Watch(RectTransform& rt) {
    const SceneObject& o = *rt.sceneObject();
    const RectTransform* parent = rt.parentRect();
    const bool inputs = HasGroup(o) || o.GetComponent<ContentSizeFitter>() ||
                        o.GetComponent<LayoutElement>() || (parent && HasGroup(*parent->sceneObject()));
    if (!inputs) {
        rt.watched_ = false;  // dropped from the list at the next check
        return;
    }
    // While watched_ is set the rectangle is already in the list, so only its hash needs
    // refreshing.
    rt.layoutInputs_ = LayoutInputs(rt);
    if (!rt.watched_) {
        rt.watched_ = true;
        watched_.emplace_back(&rt);
    }
}

namespace {
// Chains every value into one running hash, so the order of the calls matters. Add hashes raw
// bytes: pass it plain scalars, enums or pointers, since padding in a struct could make equal
// values hash differently.
struct InputHash {
    uint64_t h = kFnv1aOffset;
    void Bytes(const void* data, size_t size) { h = Fnv1a(data, size, h); }
    template <class T>
    void Add(const T& v) {
        Bytes(&v, sizeof v);
    }
};
}  // namespace

// A field that affects layout and is assigned directly has to be hashed here, or changing it goes
// unnoticed. The alignment and shrink settings of a Text are left out because its preferred size
// does not use them; Populate reads them when drawing.
uint64_t UiSystem::LayoutInputs(const RectTransform& rt) const {
    const SceneObject& o = *rt.sceneObject();
    InputHash h;
    if (const Text* t = o.GetComponent<Text>()) {
        h.Add(t->IsActiveAndEnabled());
        h.Bytes(t->text.data(), t->text.size());
        h.Add(t->text.size());
        h.Add(t->fontSize);
        h.Add(t->bold);
        h.Add(t->wrap);
        h.Add(t->lineSpacing);
        const Font* font = t->font();
        h.Add(font);
    }
    if (const LayoutGroup* g = o.GetComponent<LayoutGroup>()) {
        h.Add(g->IsActiveAndEnabled());
        h.Add(g->padding.left);
        h.Add(g->padding.right);
        h.Add(g->padding.top);
        h.Add(g->padding.bottom);
        h.Add(g->childAlignment);
        if (const auto* line = dynamic_cast<const HorizontalOrVerticalLayoutGroup*>(g)) {
            h.Add(line->spacing);
            h.Add(line->childControlWidth);
            h.Add(line->childControlHeight);
        } else if (const auto* grid = dynamic_cast<const GridLayoutGroup*>(g)) {
            h.Add(grid->cellSize.x);
            h.Add(grid->cellSize.y);
            h.Add(grid->spacing.x);
            h.Add(grid->spacing.y);
            h.Add(grid->constraint);
            h.Add(grid->constraintCount);
        } else {
            static thread_local uint64_t unknown = 0;
            h.Add(++unknown);  // fields this pass does not know: laid out on every pass
        }
    }
    if (const ContentSizeFitter* f = o.GetComponent<ContentSizeFitter>()) {
        h.Add(f->IsActiveAndEnabled());
        h.Add(f->horizontalFit);
        h.Add(f->verticalFit);
    }
    if (const LayoutElement* e = o.GetComponent<LayoutElement>()) {
        h.Add(e->IsActiveAndEnabled());
        h.Add(e->ignoreLayout);
        h.Add(e->preferredWidth);
        h.Add(e->preferredHeight);
    }
    if (const RectTransform* parent = rt.parentRect(); parent && HasGroup(*parent->sceneObject())) {
        // Moved by hand under a group: the group puts it back.
        const Vector3 local = rt.transform()->localPosition();
        h.Add(local.x);
        h.Add(local.y);
    }
    return h.h;
}

void UiSystem::CheckWatched() {
    for (size_t i = 0; i < watched_.size();) {
        RectTransform* rt = watched_[i].Get();
        if (!rt || !rt->watched_) {
            if (rt) rt->watched_ = false;
            // Removal swaps in the last entry, so the index stays put and that entry is examined
            // next.
            watched_[i] = watched_.back();
            watched_.pop_back();
            continue;
        }
        ++i;
        // The old hash is kept while inactive, so an edit made in that time is found at the first
        // check after activation.
        if (!rt->sceneObject()->activeInHierarchy()) continue;
        const uint64_t now = LayoutInputs(*rt);
        if (now != rt->layoutInputs_) {
            rt->layoutInputs_ = now;
            rt->MarkLayoutDirty();
        }
    }
}

// --- drawing order -------------------------------------------------------------------------------

void UiSystem::FillDrawOrder(std::vector<Canvas*>& order) const {
    order.clear();
    for (Canvas* c : canvases_)
        if (IsPresent(c) && c->IsActiveAndEnabled() && c->drawsSeparately()) order.push_back(c);
    // The result runs back to front. Canvases with (order, sequence) of (0, 3), (5, 1) and (0, 2)
    // come out as (0, 2), (0, 3), (5, 1).
    std::stable_sort(order.begin(), order.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->enableSeq_ < b->enableSeq_;
    });
}

std::vector<Canvas*> UiSystem::DrawOrder() const {
    std::vector<Canvas*> order;
    FillDrawOrder(order);
    return order;
}

void UiSystem::RefreshCanvases() {
    // Both sort fields are plain members that change without a hook, so each is compared with the
    // copy taken at the last rebuild. The copies are matched by position in canvases_, which is
    // why the sizes must agree first.
    bool same = canvasesVersion_ == structureVersion_ && canvasFields_.size() == canvases_.size();
    for (size_t i = 0; same && i < canvases_.size(); ++i)
        same = canvasFields_[i].first == canvases_[i]->sortingOrder &&
               canvasFields_[i].second == canvases_[i]->overrideSorting;
    if (same) return;
    canvasesVersion_ = structureVersion_;
    canvasFields_.clear();
    roots_.clear();
    for (Canvas* c : canvases_) {
        canvasFields_.emplace_back(c->sortingOrder, c->overrideSorting);
        if (IsPresent(c) && c->IsActiveAndEnabled() && c->isRootCanvas()) roots_.push_back(c);
    }
    FillDrawOrder(order_);
}

// Appends the groups above a canvas and returns the index of the nearest, or -1 if there are none.
// The walk goes upwards, so the run is reversed to put the outermost first. If B lies under A and
// four nodes exist already, A becomes 4 with parent -1, B becomes 5 with parent 4, and 5 is
// returned.
int UiSystem::AncestorGroups(const Transform* from) {
    const size_t first = groups_.size();
    for (const Transform* t = from; t; t = t->parent())
        if (t->sceneObject()->GetComponent<CanvasGroup>()) groups_.push_back({t->sceneObject(), -1, {}});
    std::reverse(groups_.begin() + std::ptrdiff_t(first), groups_.end());
    int last = -1;
    for (size_t i = first; i < groups_.size(); ++i) {
        groups_[i].parent = last;
        last = int(i);
    }
    return last;
}

int UiSystem::AncestorClips(const Transform* from) {
    const size_t first = clips_.size();
    for (const Transform* t = from; t; t = t->parent())
        if (t->sceneObject()->GetComponent<RectMask2D>()) clips_.push_back({t->sceneObject(), -1});
    std::reverse(clips_.begin() + std::ptrdiff_t(first), clips_.end());
    int last = -1;
    for (size_t i = first; i < clips_.size(); ++i) {
        clips_[i].parent = last;
        last = int(i);
    }
    return last;
}

void UiSystem::EnsureBuilt() {
    RefreshCanvases();
    // The order is compared as well, since a new sortingOrder moves canvases without changing the
    // version. The operations hold raw pointers, so the destruction hooks must keep calling
    // StructureChanged to have them replaced before use.
    if (builtVersion_ == structureVersion_ && order_ == builtOrder_) return;
    builtVersion_ = structureVersion_;
    builtOrder_ = order_;
    groups_.clear();
    clips_.clear();
    ops_.clear();
    for (Canvas* c : builtOrder_) {
        SceneObject* o = c->sceneObject();
        // A canvas drawn on its own still inherits the groups and masks above it.
        const Transform* parent = o->transform()->parent();
        const int group = AncestorGroups(parent);
        const int clip = AncestorClips(parent);
        Build(*o, group, clip);
    }
}

// Emits a parent before its children and siblings in order, so later ones draw on top. Enabled
// states are not tested for the operations here; the passes that walk the list do that.
void UiSystem::Build(SceneObject& object, int group, int clip) {
    if (object.GetComponent<CanvasGroup>()) {
        groups_.push_back({&object, group, {}});
        group = int(groups_.size()) - 1;
    }
    // Selectables go first, so a tint is applied before a graphic on the same object is populated.
    object.ForEachComponent<Selectable>([&](Selectable* s) { ops_.push_back({s, nullptr, group, clip}); });
    object.ForEachComponent<Graphic>([&](Graphic* g) { ops_.push_back({nullptr, g, group, clip}); });
    // A mask clips what is below it, not its own graphics.
    if (object.GetComponent<RectMask2D>()) {
        clips_.push_back({&object, clip});
        clip = int(clips_.size()) - 1;
    }
    for (Transform* child : object.transform()->children()) {
        SceneObject* o = child->sceneObject();
        if (!o->activeInHierarchy()) continue;
        if (const Canvas* nested = o->GetComponent<Canvas>();
            nested && nested->IsActiveAndEnabled() && nested->overrideSorting)
            continue;  // drawn in its own place in the order
        Build(*o, group, clip);
    }
}

namespace {

// The clip of a masking rectangle (its screen bounds) within the clip it sits in.
void ApplyMasks(const SceneObject& object, bool& clipped, Rect& clip) {
    object.ForEachComponent<RectMask2D>([&](const RectMask2D* m) {
        if (!m->IsActiveAndEnabled()) return;
        const RectTransform* rt = object.GetComponent<RectTransform>();
        if (!rt) return;
        Rect r = rt->WorldRect();
        if (clipped) {
            const float x0 = std::max(r.xMin(), clip.xMin()), y0 = std::max(r.yMin(), clip.yMin());
            const float x1 = std::min(r.xMax(), clip.xMax()), y1 = std::min(r.yMax(), clip.yMax());
            // Rectangles that do not overlap must give an empty clip, not an inverted one. For x
            // ranges 0 to 100 and 150 to 200, x0 is 150 and x1 is 100, so the right edge is raised
            // to 150 and the width is 0.
            r = Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
        }
        clip = r;
        clipped = true;
    });
}

}  // namespace

// Groups and masks are read now: alpha fades, blocking flags and masks moving with their
// rectangles change without the structure changing.
void UiSystem::Evaluate() {
    // One forward pass is enough because a parent always has a lower index than its children, so
    // its state is already final when copied.
    for (GroupNode& g : groups_) {
        g.state = g.parent >= 0 ? groups_[size_t(g.parent)].state : CanvasGroup::State{};
        CanvasGroup::Apply(*g.object, g.state);
    }
    ++evalStamp_;  // masks are read when first asked for
}

const UiSystem::ClipNode* UiSystem::ClipOf(int index) {
    if (index < 0) return nullptr;
    ClipNode& c = clips_[size_t(index)];
    // The stamp makes each mask get computed at most once per evaluation, however many graphics
    // share it. Ancestors are resolved first through the recursion, since a clip is narrowed from
    // its parent's.
    if (c.stamp != evalStamp_) {
        const ClipNode* parent = ClipOf(c.parent);
        c.clipped = parent && parent->clipped;
        c.clip = parent ? parent->clip : Rect{};
        ApplyMasks(*c.object, c.clipped, c.clip);
        c.stamp = evalStamp_;
    }
    return &c;
}

void UiSystem::Collect(Pass pass) {
    EnsureBuilt();
    Evaluate();
    // Pointer queries need only the operations and group states. Returning before Clear keeps the
    // overlay already built intact.
    if (pass == Pass::Targets) return;
    overlay_.Clear();
    static const CanvasGroup::State kTop{};
    for (const Op& op : ops_) {
        const CanvasGroup::State& s = op.group >= 0 ? groups_[size_t(op.group)].state : kTop;
        if (op.selectable) {
            if (op.selectable->IsActiveAndEnabled()) op.selectable->UpdateVisual(s.interactable);
            continue;
        }
        Graphic* g = op.graphic;
        // A fully transparent group skips its graphics, while the selectables in it have still
        // been updated above.
        if (pass != Pass::Draw || s.alpha <= 0.0f || !g->IsActiveAndEnabled()) continue;
        const ClipNode* c = ClipOf(op.clip);
        overlay_.SetClip(c && c->clipped, c ? c->clip : Rect{});
        UiDrawContext ctx{overlay_, s.alpha};
        g->Populate(ctx);
    }
    // Leaves the list unclipped, so the last graphic's mask does not carry over to whatever is
    // added next.
    overlay_.SetClip(false);
}

// The returned list is the member itself; the next drawing or visuals pass replaces its contents.
const SpriteList& UiSystem::BuildOverlay() {
    Layout();
    Collect(Pass::Draw);
    return overlay_;
}

// Calls `hit` for each graphic under the point, topmost first, until it returns false. Layout runs
// first, so a query may call dimension-change handlers. Group alpha is not tested: a faded-out
// graphic is still hit unless its group stops blocking raycasts.
template <class F>
void UiSystem::ForEachHit(Vector2 screenPoint, F&& hit) {
    // This frame's layout, even before the frame's UI point.
    Layout();
    Collect(Pass::Targets);
    static const CanvasGroup::State kTop{};
    for (auto it = ops_.rbegin(); it != ops_.rend(); ++it) {
        Graphic* g = it->graphic;
        if (!g || !g->raycastTarget || !g->IsActiveAndEnabled()) continue;
        if (!(it->group >= 0 ? groups_[size_t(it->group)].state : kTop).blocksRaycasts) continue;
        const ClipNode* c = ClipOf(it->clip);
        if ((!c || !c->clipped || c->clip.Contains(screenPoint)) && g->Raycast(screenPoint) && !hit(g))
            return;
    }
}

// The hits are ordered front to back, the reverse of the drawing order.
std::vector<Graphic*> UiSystem::RaycastAll(Vector2 screenPoint) {
    std::vector<Graphic*> hits;
    ForEachHit(screenPoint, [&](Graphic* g) {
        hits.push_back(g);
        return true;
    });
    return hits;
}

Graphic* UiSystem::Raycast(Vector2 screenPoint) {
    Graphic* top = nullptr;
    ForEachHit(screenPoint, [&](Graphic* g) {
        top = g;
        return false;
    });
    return top;
}

}  // namespace engine
