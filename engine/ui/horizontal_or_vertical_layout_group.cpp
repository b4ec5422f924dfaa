/*
 * Stacks children along one axis, chosen by vertical_, and aligns them on both. ChildSize decides
 * each child's size for PreferredSize, which reports the space needed, and for Arrange, which
 * places the children, so measuring and placing agree.
 */
#include "engine/ui/horizontal_or_vertical_layout_group.h"

#include <algorithm>

#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void HorizontalOrVerticalLayoutGroup::Reflect(TypeBuilder<HorizontalOrVerticalLayoutGroup>& t) {
    t.Base<LayoutGroup>()
        .Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
}
// Just the two concrete groups are registered; the shared base gets its axis from their
// constructors.
SY_REGISTER_TYPE(VerticalLayoutGroup);
SY_REGISTER_TYPE(HorizontalLayoutGroup);

Vector2 HorizontalOrVerticalLayoutGroup::ChildSize(const RectTransform& child, Vector2 inner) const {
    const Vector2 own = child.size();
    Vector2 size = own;
    const bool controlAcross = vertical_ ? childControlWidth : childControlHeight;
    const bool controlAlong = vertical_ ? childControlHeight : childControlWidth;
    const int across = vertical_ ? 0 : 1, along = vertical_ ? 1 : 0;
    if (controlAcross) size[across] = inner[across];
    // Must follow the line above: in a vertical group that controls width, size.x is already the
    // inner width when the preferred height is asked for. An axis that is not controlled keeps the
    // child's own size.
    if (controlAlong) size[along] = LayoutElement::PreferredSize(child, size.x)[along];
    return size;
}

Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize(const RectTransform& self) const {
    const Vector2 inner{self.size().x - padding.left - padding.right,
                        self.size().y - padding.top - padding.bottom};
    const int along = vertical_ ? 1 : 0, across = 1 - along;
    float total = 0.0f, widest = 0.0f;
    const std::vector<RectTransform*> children = Children(self);
    for (const RectTransform* c : children) {
        const Vector2 s = ChildSize(*c, inner);
        total += s[along];
        widest = std::max(widest, s[across]);
    }
    // Gaps lie between children only: three of 40 with spacing 10 take 140. The empty check keeps
    // the unsigned size() - 1 from wrapping.
    if (!children.empty()) total += spacing * float(children.size() - 1);
    Vector2 out;
    out[along] = total + (vertical_ ? padding.top + padding.bottom : padding.left + padding.right);
    out[across] = widest + (vertical_ ? padding.left + padding.right : padding.top + padding.bottom);
    return out;
}

void HorizontalOrVerticalLayoutGroup::Arrange(RectTransform& self) {
    const Vector2 size = self.size();
    const Vector2 inner{size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
    const std::vector<RectTransform*> children = Children(self);
    // All sizes are measured first, because the start position depends on the total.
    std::vector<Vector2> sizes;
    float total = 0.0f;
    for (const RectTransform* c : children) {
        sizes.push_back(ChildSize(*c, inner));
        total += vertical_ ? sizes.back().y : sizes.back().x;
    }
    if (!children.empty()) total += spacing * float(children.size() - 1);
    // Read as row * 3 + column: 7 gives column 0.5 and row 1. In a vertical group with 200 inside
    // and a total of 140, a row factor of 0.5 starts 30 below the top padding; a total of 260
    // starts 30 above it, overflowing equally at both ends.
    const int a = static_cast<int>(childAlignment);
    const float column = float(a % 3) * 0.5f, row = float(a / 3) * 0.5f;  // 0, 0.5, 1
    // The block of children is placed inside the padding by the alignment, along both axes.
    float pos = vertical_ ? padding.top + (inner.y - total) * row : padding.left + (inner.x - total) * column;
    for (size_t i = 0; i < children.size(); ++i) {
        const Vector2 s = sizes[i];
        if (vertical_) {
            // Across the stack each child is aligned by itself; one that fills the inner width has
            // no slack to shift.
            Place(*children[i], padding.left + (inner.x - s.x) * column, pos, s.x, s.y);
            pos += s.y + spacing;
        } else {
            Place(*children[i], pos, padding.top + (inner.y - s.y) * row, s.x, s.y);
            pos += s.x + spacing;
        }
    }
}

}  // namespace engine
