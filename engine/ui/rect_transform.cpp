/*
 * Turns anchors, pivot, size and anchored position into a rectangle measured against the parent's,
 * and keeps the Transform's local x and y in step with it. Rectangles resolve upwards: each asks
 * its parent for its rectangle, and the result is cached until a shared counter or the hierarchy's
 * own counter moves. Position flows both ways: SyncFromTransform folds outside Transform moves
 * into the anchored position, then Apply writes the result back. Setters run inside Change, which
 * compares the fields before and after to decide whether to drop cached rectangles and request
 * layout.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/layout_group.h"

namespace engine {

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_)
        .Field("sizeDelta", &RectTransform::sizeDelta_)
        .Field("pivot", &RectTransform::pivot_);
}
SY_REGISTER_TYPE(RectTransform);

// Looks at the immediate parent alone, so a plain Transform in between cuts the chain and the
// rectangle below it measures against a zero parent.
RectTransform* RectTransform::parentRect() const {
    Transform* parent = transform()->parent();
    return parent ? parent->sceneObject()->GetComponent<RectTransform>() : nullptr;
}

RectTransform::RectTransform() {
    // Children may have cached a zero parent rectangle before this component existed; moving the
    // counter makes them look again.
    RectsChanged();
}

Rect RectTransform::ParentRect() const {
    const uint64_t epoch = rectEpoch_.load(std::memory_order_relaxed);
    const uint64_t parents = Transform::parentEpoch();
    // The shared counter starts at 1 and the cached one at 0, so the first call always computes. A
    // miss recurses through parent->rect() until an ancestor's cache is current or the chain ends.
    if (parentRectEpoch_ != epoch || parentRectParentEpoch_ != parents) {
        const RectTransform* parent = parentRect();
        parentRect_ = parent ? parent->rect() : Rect{};
        parentRectEpoch_ = epoch;
        parentRectParentEpoch_ = parents;
    }
    return parentRect_;
}

Rect RectTransform::rect() const {
    const Vector2 parentSize = ParentRect().size();
    // With anchors 0 to 1, a parent 200 wide and sizeDelta -20, the width is 180; a pivot of 0.5
    // then puts x between -90 and 90.
    const Vector2 size = Vector2::Scale(anchorMax_ - anchorMin_, parentSize) + sizeDelta_;
    return Rect(-Vector2::Scale(pivot_, size), size);
}

Vector2 RectTransform::AnchorReference() const {
    const Rect parent = ParentRect();
    // The reference lies between the anchors at the pivot's fraction: anchors 0.25 and 0.75 with
    // pivot 0.5 give 0.5, which in a parent spanning -100 to 100 is 0.
    const Vector2 anchor = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
    return parent.min() + Vector2::Scale(parent.size(), anchor);
}

void RectTransform::OnCreate() {
    // Fields loaded from data bypass the setters.
    RectsChanged();
    MarkLayoutDirty();
    Apply();
}

void RectTransform::OnDestroy() {
    RectsChanged();
    // The groups that placed it close the gap.
    if (RectTransform* parent = parentRect()) parent->MarkLayoutDirty();
}

void RectTransform::MarkLayoutDirty() {
    if (!arranging_) needsLayout_ = true;
    // Groups above place this rectangle by its size, and their own preferred sizes follow from it.
    bool placedByGroups = true;
    // The unbroken run of layout groups directly above is laid out again too; the first ancestor
    // without a group ends that run, and from there on ancestors just learn that something below
    // them is dirty.
    for (RectTransform* p = parentRect(); p; p = p->parentRect()) {
        if (placedByGroups) {
            if (p->sceneObject()->GetComponent<LayoutGroup>()) {
                if (!p->arranging_) p->needsLayout_ = true;
            } else {
                placedByGroups = false;
            }
        }
        // An ancestor already flagged has passed the news upwards, so the climb can stop. Within
        // the run of groups it must go on, because each group still needs its own needsLayout_.
        if (!placedByGroups && p->childNeedsLayout_) break;
        p->childNeedsLayout_ = true;
    }
}

namespace {
// Exact: a change too small for Vector2's == still moves pixels.
bool Same(Vector2 a, Vector2 b) {
    return a.x == b.x && a.y == b.y;
}
}  // namespace

template <class F>
void RectTransform::Change(F&& change) {
    const Vector2 min = anchorMin_, max = anchorMax_, size = sizeDelta_, pivot = pivot_;
    // Taken before the setter syncs, so a direct Transform move picked up during the call also
    // counts as a position change.
    const Vector2 position = anchoredPosition_;
    change();
    // The pivot belongs here because it shifts rect().min(), which children's anchor references
    // are built on. A change of position alone leaves every cached rectangle valid.
    const bool shape =
        !Same(min, anchorMin_) || !Same(max, anchorMax_) || !Same(size, sizeDelta_) || !Same(pivot, pivot_);
    if (shape) RectsChanged();
    if (shape || !Same(position, anchoredPosition_)) MarkLayoutDirty();
}
void RectTransform::SyncFromTransform() const {
    const Vector3 local = transform()->localPosition();
    const Vector2 now{local.x, local.y};
    if (!applied_) {
        // Not laid out yet: a rectangle placed only through its Transform takes that place; an
        // authored anchored position wins over the Transform.
        if (anchoredPosition_.x == 0.0f && anchoredPosition_.y == 0.0f && (now.x != 0.0f || now.y != 0.0f)) {
            anchoredPosition_ = now - AnchorReference();
            appliedLocal_ = now;
            applied_ = true;
        }
        return;
    }
    // Adds the difference instead of recomputing from the anchors, since the parent may have been
    // resized since the last Apply. Written at x 10 and found at 15, the anchored x grows by 5.
    if (now.x != appliedLocal_.x || now.y != appliedLocal_.y) {
        // Someone moved the Transform directly: the rectangle follows.
        anchoredPosition_ = anchoredPosition_ + (now - appliedLocal_);
        appliedLocal_ = now;
    }
}

void RectTransform::Apply() {
    // Must come first, or a direct move of the Transform would be overwritten below.
    SyncFromTransform();
    const Vector2 p = AnchorReference() + anchoredPosition_;
    Vector3 local = transform()->localPosition();
    local.x = p.x;
    local.y = p.y;
    transform()->SetLocalPosition(local);
    // Remembered so that the next sync does not mistake this write for an outside move.
    appliedLocal_ = p;
    applied_ = true;
}

Vector2 RectTransform::anchoredPosition() const {
    SyncFromTransform();
    return anchoredPosition_;
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Vector2::Scale(sizeDelta_, pivot_);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::one - pivot_);
}

void RectTransform::SetAnchorMin(Vector2 v) {
    Change([&] {
        // Syncs while the old anchors still hold, because a first sync derives the anchored
        // position from them.
        SyncFromTransform();
        anchorMin_ = v;
        Apply();
    });
}

void RectTransform::SetAnchorMax(Vector2 v) {
    Change([&] {
        SyncFromTransform();
        anchorMax_ = v;
        Apply();
    });
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Change([&] {
        SyncFromTransform();
        anchorMin_ = min;
        anchorMax_ = max;
        Apply();
    });
}

void RectTransform::SetPivot(Vector2 v) {
    Change([&] {
        SyncFromTransform();
        pivot_ = v;
        Apply();
    });
}

void RectTransform::SetSizeDelta(Vector2 v) {
    Change([&] {
        SyncFromTransform();
        sizeDelta_ = v;
        Apply();
    });
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    Change([&] {
        // Absorbs any pending Transform move before the overwrite; otherwise Apply would add it to
        // the new value, and setting 5 after a move of 3 would end at 8.
        SyncFromTransform();
        anchoredPosition_ = v;
        Apply();
    });
}

void RectTransform::SetOffsetMin(Vector2 v) {
    Change([&] {
        // offsetMin() syncs as it reads. The upper-right corner stays put: with pivot 0.5, size
        // 100 and position 0, moving the offset from -50 to -30 gives size 80 and position 10, so
        // offsetMax remains 50.
        const Vector2 change = v - offsetMin();
        sizeDelta_ = sizeDelta_ - change;
        anchoredPosition_ = anchoredPosition_ + Vector2::Scale(change, Vector2::one - pivot_);
        Apply();
    });
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Change([&] {
        const Vector2 change = v - offsetMax();
        sizeDelta_ = sizeDelta_ + change;
        anchoredPosition_ = anchoredPosition_ + Vector2::Scale(change, pivot_);
        Apply();
    });
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Change([&] {
        SyncFromTransform();
        const int i = static_cast<int>(axis);
        const Vector2 parentSize = ParentRect().size();
        // Subtracts what the anchors already span: a size of 150 in a parent of 200 with anchors 0
        // to 1 stores -50.
        sizeDelta_[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
        Apply();
    });
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    Change([&] {
        SyncFromTransform();
        const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
        const bool fromMax = edge == Edge::Top || edge == Edge::Right;
        const float anchor = fromMax ? 1.0f : 0.0f;
        anchorMin_[axis] = anchor;
        anchorMax_[axis] = anchor;
        sizeDelta_[axis] = size;
        // Converts the inset to the pivot's offset from the edge. Right edge, inset 10, size 40
        // and pivot 0.5 give -30, so the far side ends at -10. The other axis keeps its values.
        anchoredPosition_[axis] =
            fromMax ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
        Apply();
    });
}

void RectTransform::Stretch() {
    Change([&] {
        SyncFromTransform();
        anchorMin_ = Vector2::zero;
        anchorMax_ = Vector2::one;
        sizeDelta_ = Vector2::zero;
        anchoredPosition_ = Vector2::zero;
        Apply();
    });
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
    const Rect r = rect();
    const Matrix4x4 m = transform()->localToWorldMatrix();
    corners[0] = m.MultiplyPoint3x4(Vector3(r.xMin(), r.yMin(), 0.0f));
    corners[1] = m.MultiplyPoint3x4(Vector3(r.xMin(), r.yMax(), 0.0f));
    corners[2] = m.MultiplyPoint3x4(Vector3(r.xMax(), r.yMax(), 0.0f));
    corners[3] = m.MultiplyPoint3x4(Vector3(r.xMax(), r.yMin(), 0.0f));
}

Rect RectTransform::WorldRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    // Under rotation these bounds exceed the rectangle: a 100 by 100 square turned 45 degrees
    // spans about 141 each way.
    float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
    for (const Vector3& p : c) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    const Vector3 scale = transform()->lossyScale();
    if (scale.x == 0.0f || scale.y == 0.0f) return false;  // flattened: nothing to hit
    // Testing in local space respects rotation and scale, unlike a test against WorldRect.
    const Vector3 local = transform()->InverseTransformPoint(Vector3(screenPoint.x, screenPoint.y, 0.0f));
    const Rect r = rect();
    // Edges count as inside on both sides, so a tap on a button's border is not lost.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax() &&
           std::isfinite(local.x) && std::isfinite(local.y);
}

}  // namespace engine
