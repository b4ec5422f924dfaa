/*
 * Resizes a rectangle to the preferred size of its content, separately per axis; an unconstrained
 * axis keeps its size.
 */
#include "engine/ui/content_size_fitter.h"

#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void ContentSizeFitter::Reflect(TypeBuilder<ContentSizeFitter>& t) {
    t.Field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::verticalFit);
}
SY_REGISTER_TYPE(ContentSizeFitter);

void ContentSizeFitter::Fit() {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const bool fitWidth = horizontalFit == FitMode::PreferredSize;
    // The current width is passed only when it will stay. When the width is fitted too, -1 takes
    // its place, as the old width is about to be replaced.
    const Vector2 preferred = LayoutElement::PreferredSize(*rt, fitWidth ? -1.0f : rt->size().x);
    if (fitWidth) rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, preferred.x);
    if (verticalFit == FitMode::PreferredSize)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, preferred.y);
}

}  // namespace engine
