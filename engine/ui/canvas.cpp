/*
 * Fits root canvases to the screen and finds which canvas a nested one belongs to. Enabling
 * registers the canvas with the UiSystem and, for a root, runs UpdateRoot at once. UpdateRoot
 * compares a fresh RootInputs snapshot with the stored one and stops when they match. Otherwise it
 * rewrites the scale factor, pose and rectangle, and stores a new snapshot that already includes
 * its own writes.
 */
#include "engine/ui/canvas.h"

#include <cstring>

#include "engine/core/log.h"
#include "engine/platform/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    t.Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("additionalShaderChannels", &Canvas::additionalShaderChannels);
}
SY_REGISTER_TYPE(Canvas);

// The RectTransform is added here because UpdateRoot does nothing without one. An unsupported
// renderMode only logs a warning; the field keeps its value.
void Canvas::OnCreate() {
    if (!GetComponent<RectTransform>()) sceneObject()->AddComponent<RectTransform>();
    if (renderMode != RenderMode::ScreenSpaceOverlay)
        Log::Warning("Canvas '" + GetName() +
                     "': only screen-space overlay canvases are drawn; drawn as one");
}

void Canvas::OnEnable() {
    UiSystem::Of(world()).Register(this);
    if (isRootCanvas()) UpdateRoot();
}

// Find may give null, and then there is no registration to undo.
void Canvas::OnDisable() {
    if (UiSystem* ui = UiSystem::Find()) ui->Unregister(this);
}

RectTransform* Canvas::rectTransform() const {
    return GetComponent<RectTransform>();
}

namespace {
// Enabled on an active object, even before its enable handler has run: a hierarchy that comes
// alive at once must not take a nested canvas for a root one.
Canvas* CanvasOn(Transform* t) {
    Canvas* c = t->sceneObject()->GetComponent<Canvas>();
    return c && c->enabled() && t->sceneObject()->activeInHierarchy() ? c : nullptr;
}
}  // namespace

// Walks the parents at every call and caches nothing, so disabling the canvas above makes this one
// a root from the next query on.
bool Canvas::isRootCanvas() const {
    for (Transform* p = transform()->parent(); p; p = p->parent())
        if (CanvasOn(p)) return false;
    return true;
}

// The walk goes on to the top instead of stopping at the first hit, so the outermost live canvas
// wins: with A above B above C, all enabled, C gets A.
Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (Transform* p = transform()->parent(); p; p = p->parent())
        if (Canvas* c = CanvasOn(p)) root = c;
    return root;
}

void Canvas::FillRootInputs(RootInputs& in) const {
    // Clears the padding between members as well. UpdateRoot compares snapshots with memcmp, and
    // stray padding bytes would make equal inputs look different.
    std::memset(&in, 0, sizeof in);
    in.width = Screen::width();
    in.height = Screen::height();
    in.dpi = Screen::dpi();
    if (const CanvasScaler* scaler = GetComponent<CanvasScaler>()) {
        in.scaler = scaler;
        in.scaler1[0] = scaler->enabled() ? 1 : 0;
        in.scaler1[1] = static_cast<int>(scaler->uiScaleMode);
        in.scaler1[2] = static_cast<int>(scaler->screenMatchMode);
        in.scaler1[3] = static_cast<int>(scaler->physicalUnit);
        in.scaler0[0] = scaler->scaleFactor;
        in.scaler0[1] = scaler->matchWidthOrHeight;
        in.scaler0[2] = scaler->fallbackScreenDPI;
        in.scaler0[3] = scaler->referenceResolution.x;
        in.scaler0[4] = scaler->referenceResolution.y;
    }
    in.worldVersion = transform()->worldVersion();
    // Not checked for null: UpdateRoot returns before calling this when the object has no
    // RectTransform.
    const RectTransform* rt = rectTransform();
    const Rect parentRect = rt->ParentRect();
    const float rect[14] = {rt->anchorMin_.x,        rt->anchorMin_.y, rt->anchorMax_.x,
                            rt->anchorMax_.y,        rt->pivot_.x,     rt->pivot_.y,
                            rt->sizeDelta_.x,        rt->sizeDelta_.y, rt->anchoredPosition_.x,
                            rt->anchoredPosition_.y, parentRect.x,     parentRect.y,
                            parentRect.width,        parentRect.height};
    std::memcpy(in.rect, rect, sizeof rect);
}

void Canvas::UpdateRoot() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    // Screen, scaler and poses as when it last ran: nothing to do.
    RootInputs now;
    FillRootInputs(now);
    if (rootInputsValid_ && std::memcmp(&now, &rootInputs_, sizeof now) == 0) return;
    const Vector2 screen{float(Screen::width()), float(Screen::height())};
    // Enabled rather than active-and-enabled: a canvas and its scaler come alive together.
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    scaleFactor_ = scaler && scaler->enabled() ? scaler->ComputeScaleFactor(screen, Screen::dpi()) : 1.0f;
    // The canvas covers the screen from its bottom-left corner whatever its parent's pose, so
    // everything under it has its world position in screen pixels.
    Transform* t = transform();
    // The parent's scale is divided out so that the canvas ends up at scaleFactor_ in the world:
    // factor 2 under a parent scaled by 4 gives a local scale of 0.5. A zero axis cannot be
    // divided out and takes the factor itself.
    const Vector3 parentScale = t->parent() ? t->parent()->lossyScale() : Vector3::one;
    t->SetRotation(Quaternion::identity);
    t->SetLocalScale(Vector3(parentScale.x != 0.0f ? scaleFactor_ / parentScale.x : scaleFactor_,
                             parentScale.y != 0.0f ? scaleFactor_ / parentScale.y : scaleFactor_, 1.0f));
    t->SetPosition(Vector3::zero);
    // The size is in canvas units: a 1920x1080 screen at factor 1.5 gives 1280x720, which the
    // scale brings back to full screen pixels.
    const Vector2 size(screen.x / scaleFactor_, screen.y / scaleFactor_);
    // The old position and the shape test must be read before the fields below are overwritten;
    // they decide afterwards who is told of a change.
    const Vector2 before = rt->anchoredPosition_;
    const bool shape = rt->anchorMin_.x != 0.0f || rt->anchorMin_.y != 0.0f || rt->anchorMax_.x != 0.0f ||
                       rt->anchorMax_.y != 0.0f || rt->pivot_.x != 0.0f || rt->pivot_.y != 0.0f ||
                       rt->sizeDelta_.x != size.x || rt->sizeDelta_.y != size.y;
    rt->anchorMin_ = Vector2::zero;
    rt->anchorMax_ = Vector2::zero;
    rt->pivot_ = Vector2::zero;
    rt->sizeDelta_ = size;
    // The anchors' reference point is wherever the parent puts it; make the pivot sit at the origin.
    rt->anchoredPosition_ = Vector2::zero;
    rt->applied_ = false;
    const Vector3 local = t->localPosition();
    rt->appliedLocal_ = Vector2(local.x, local.y);
    // Works back from the local position that SetPosition produced: a local x of -100 with the
    // anchor reference at 20 gives an anchored x of -120. The anchors, pivot and size must already
    // hold their new values here.
    rt->anchoredPosition_ = rt->appliedLocal_ - rt->AnchorReference();
    rt->applied_ = true;
    if (shape) RectTransform::RectsChanged();
    // A moved anchored position dirties the layout even when the shape is unchanged, while
    // RectsChanged is called for shape changes alone.
    if (shape || before.x != rt->anchoredPosition_.x || before.y != rt->anchoredPosition_.y)
        rt->MarkLayoutDirty();
    // Taken again after the writes, since they alter the pose and rectangle that the snapshot
    // covers. Storing `now` instead would make the next call see a difference and repeat the work.
    FillRootInputs(rootInputs_);
    rootInputsValid_ = true;
}

void Canvas::ForceUpdateCanvases() {
    if (UiSystem* ui = UiSystem::Find()) ui->Layout();
}

}  // namespace engine
