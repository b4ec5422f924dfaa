#pragma once

#include "engine/ui/layout_group.h"

namespace engine {

// Children in a row or a column, `spacing` apart, inside the padding. Along the stacking axis each
// child takes its preferred size (a layout element's, a text's, a nested group's, or its own);
// across it, the full width or height when the group controls it, else its own size placed by
// childAlignment.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childControlWidth = true;
    bool childControlHeight = false;

    void Arrange(RectTransform& self) override;
    Vector2 PreferredSize(const RectTransform& self) const override;

    static void Reflect(TypeBuilder<HorizontalOrVerticalLayoutGroup>& t);

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    // The size each child gets before alignment.
    Vector2 ChildSize(const RectTransform& child, Vector2 inner) const;
    bool vertical_;
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
    static void Reflect(TypeBuilder<VerticalLayoutGroup>& t) { t.Base<HorizontalOrVerticalLayoutGroup>(); }
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {
        childControlWidth = false;
        childControlHeight = true;
    }
    static void Reflect(TypeBuilder<HorizontalLayoutGroup>& t) { t.Base<HorizontalOrVerticalLayoutGroup>(); }
};

}  // namespace engine
