#pragma once

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_behaviour.h"

namespace engine {

class RectTransform;

// Scrolls a content rectangle that is larger than its viewport by dragging. The content never
// leaves a gap inside the viewport: content shorter than the viewport sits at its top (or left).
// Put a RectMask2D on the viewport to hide what is scrolled out, and a graphic on this object to
// catch drags between the content's own controls.
class ScrollRect final : public UIBehaviour, public IBeginDragHandler, public IDragHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // this object's rectangle when not set
    bool horizontal = false;
    bool vertical = true;

    // 0 at the bottom (left), 1 at the top (right) of the scroll range.
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float t);

    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

    static void Reflect(TypeBuilder<ScrollRect>& t);

protected:
    void AfterUpdate() override;

private:
    RectTransform* View() const;
    // Moves the content back so it covers the viewport where it can.
    void Clamp();

    Vector2 dragStartContent_;
    Vector2 dragStartPointer_;
};

}  // namespace engine
