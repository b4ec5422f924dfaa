/*
 * Moves a content rectangle with a drag and keeps it covering the viewport. Positions are compared
 * as world bounds in screen pixels, then divided by the scale of the content's parent, because
 * anchored positions are in that parent's units. A drag starts from the values saved in
 * OnBeginDrag, and Clamp corrects the result both after each drag step and in AfterUpdate.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// How far the content must move along one axis (in screen pixels) to cover the viewport.
float Correction(float contentMin, float contentMax, float viewMin, float viewMax, bool alignMax) {
    // Content that fits is aligned to one edge. Larger content can leave a gap on one side at
    // most, so the first gap found is the answer: with a view of 0 to 100, content from -150 to 80
    // must move by 20.
    if (contentMax - contentMin <= viewMax - viewMin)
        return alignMax ? viewMax - contentMax : viewMin - contentMin;
    if (contentMax < viewMax) return viewMax - contentMax;
    if (contentMin > viewMin) return viewMin - contentMin;
    return 0.0f;
}

}  // namespace

void ScrollRect::Reflect(TypeBuilder<ScrollRect>& t) {
    t.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical);
}
SY_REGISTER_TYPE(ScrollRect);

// Can still be null when no viewport is set and this object has no rectangle, so callers check.
RectTransform* ScrollRect::View() const {
    RectTransform* v = viewport.Get();
    return v ? v : GetComponent<RectTransform>();
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    if (RectTransform* c = content.Get()) dragStartContent_ = c->anchoredPosition();
    // From where the finger went down: the list stays under the finger that grabbed it.
    dragStartPointer_ = e.pressPosition;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    RectTransform* c = content.Get();
    if (!c) return;
    // Screen pixels to the content's parent units.
    const Vector3 scale = c->transform()->parent() ? c->transform()->parent()->lossyScale() : Vector3::one;
    // Computed from the start of the drag rather than added up per event, so clamping loses
    // nothing: the content meets the finger again when it comes back. At scale 2, a finger 30
    // pixels from its start shifts it by 15 units.
    Vector2 p = dragStartContent_;
    if (horizontal && scale.x != 0.0f) p.x += (e.position.x - dragStartPointer_.x) / scale.x;
    if (vertical && scale.y != 0.0f) p.y += (e.position.y - dragStartPointer_.y) / scale.y;
    c->SetAnchoredPosition(p);
    Clamp();
}

void ScrollRect::AfterUpdate() {
    Clamp();  // the content may have grown or shrunk
}

void ScrollRect::Clamp() {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return;
    // Both rectangles are measured once, before any move, so the two axes are corrected from the
    // same state.
    const Rect cr = c->WorldRect(), vr = v->WorldRect();
    const Vector3 scale = c->transform()->parent() ? c->transform()->parent()->lossyScale() : Vector3::one;
    Vector2 p = c->anchoredPosition();
    if (horizontal && scale.x != 0.0f)
        p.x += Correction(cr.xMin(), cr.xMax(), vr.xMin(), vr.xMax(), false) / scale.x;
    if (vertical && scale.y != 0.0f)
        p.y += Correction(cr.yMin(), cr.yMax(), vr.yMin(), vr.yMax(), true) / scale.y;
    // Writes only on a real change, so content at rest does not have its Transform set again.
    if (p.x != c->anchoredPosition().x || p.y != c->anchoredPosition().y) c->SetAnchoredPosition(p);
}

float ScrollRect::verticalNormalizedPosition() const {
    const RectTransform* c = content.Get();
    const RectTransform* v = View();
    if (!c || !v) return 0.0f;
    const Rect cr = c->WorldRect(), vr = v->WorldRect();
    const float range = cr.height - vr.height;
    // Content that fits has no scroll range and counts as being at the top; this also keeps the
    // division below from a zero range.
    if (range <= 0.0f) return 1.0f;
    return Mathf::Clamp01((vr.yMin() - cr.yMin()) / range);
}

void ScrollRect::SetVerticalNormalizedPosition(float t) {
    RectTransform* c = content.Get();
    const RectTransform* v = View();
    if (!c || !v) return;
    const Rect cr = c->WorldRect(), vr = v->WorldRect();
    const float range = cr.height - vr.height;
    if (range <= 0.0f) return;
    // The inverse of the getter. With a view of 0 to 100 and content 300 high the range is 200, so
    // t = 0.25 puts the content's bottom at -50, which reads back as 50 / 200. Clamping t keeps
    // the content covering the viewport vertically.
    const float wantMin = vr.yMin() - Mathf::Clamp01(t) * range;
    const Vector3 scale = c->transform()->parent() ? c->transform()->parent()->lossyScale() : Vector3::one;
    if (scale.y == 0.0f) return;
    Vector2 p = c->anchoredPosition();
    p.y += (wantMin - cr.yMin()) / scale.y;
    c->SetAnchoredPosition(p);
}

}  // namespace engine
