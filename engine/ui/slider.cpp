/*
 * Keeps a number within limits and converts between it, anchors and pointer positions. Pointer
 * input runs from DragTo through SetNormalizedValue and SetValue to Set, which clamps, stores,
 * moves the visuals and then notifies. The normalized form runs from 0 at minValue to 1 at
 * maxValue; direction matters only in UpdateVisuals and DragTo, where that form meets the screen.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void Slider::Reflect(TypeBuilder<Slider>& t) {
    t.Base<Selectable>()
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value_);
    t.Method("SetValue", &Slider::SetValue);
}
SY_REGISTER_TYPE(Slider);

void Slider::OnEnable() {
    value_ = Clamp(value_);
    UpdateVisuals();
}

float Slider::Clamp(float v) const {
    // Limits may be given in either order: minValue 10 and maxValue 0 yield lo 0 and hi 10.
    const float lo = std::fmin(minValue, maxValue), hi = std::fmax(minValue, maxValue);
    if (std::isnan(v)) v = lo;
    v = std::fmin(std::fmax(v, lo), hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    // Compared after clamping, so dragging on past an end that is already reached raises no event.
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) {
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    return Mathf::Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * Mathf::Clamp01(t));
}

void Slider::UpdateVisuals() {
    const int a = axis();
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 min = Vector2::zero, max = Vector2::one;
        // A reversed fill grows from the far edge: t = 0.3 gives anchors from 0.7 to 1 on the
        // axis.
        if (reversed())
            min[a] = 1.0f - t;
        else
            max[a] = t;
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 min = Vector2::zero, max = Vector2::one;
        // Equal anchors pin the handle to one point on the axis, while the other axis stays
        // stretched from 0 to 1.
        min[a] = max[a] = reversed() ? 1.0f - t : t;
        handle->SetAnchors(min, max);
    }
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (isPressed()) DragTo(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    // Interactability is tested again because pressed_ stays set when the slider or a group is
    // switched off in mid-drag.
    if (isPressed() && IsInteractable()) DragTo(e.position);
}

void Slider::DragTo(Vector2 screenPoint) {
    // The area the handle or fill travels in; the slider itself without either.
    RectTransform* area = nullptr;
    if (RectTransform* h = handleRect.Get()) area = h->parentRect();
    if (!area)
        if (RectTransform* f = fillRect.Get()) area = f->parentRect();
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    const Rect r = area->rect();
    const int a = axis();
    const float size = a == 0 ? r.width : r.height;
    if (size <= 0.0f) return;
    const Vector3 local =
        area->transform()->InverseTransformPoint(Vector3(screenPoint.x, screenPoint.y, 0.0f));
    // With width 200, xMin -100 and local.x 50 this is 150 / 200 = 0.75, or 0.25 once reversed.
    float t = Mathf::Clamp01(((a == 0 ? local.x : local.y) - (a == 0 ? r.xMin() : r.yMin())) / size);
    if (reversed()) t = 1.0f - t;
    SetNormalizedValue(t);
}

}  // namespace engine
