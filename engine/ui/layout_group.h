#pragma once

#include <vector>

#include "engine/data/reflection.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_behaviour.h"

namespace engine {

class RectTransform;

// Space kept free inside a layout group's rectangle.
struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;

    static void Reflect(TypeBuilder<RectOffset>& t) {
        t.Field("left", &RectOffset::left)
            .Field("right", &RectOffset::right)
            .Field("top", &RectOffset::top)
            .Field("bottom", &RectOffset::bottom);
    }
};

// Base of components that place their children. The layout pass calls Arrange on the group's
// object before it lays out the children, so they are placed in the same frame. Children are
// anchored to the group's top-left corner and keep their own pivots.
class LayoutGroup : public UIBehaviour {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    virtual void Arrange(RectTransform& self) = 0;
    // The size that holds every child with the padding (for content size fitters and parents).
    virtual Vector2 PreferredSize(const RectTransform& self) const = 0;

    static void Reflect(TypeBuilder<LayoutGroup>& t) {
        t.Field("padding", &LayoutGroup::padding).Field("childAlignment", &LayoutGroup::childAlignment);
    }

protected:
    // Active children with a rectangle that take part in the layout, in sibling order.
    static std::vector<RectTransform*> Children(const RectTransform& self);
    // Places a child's rectangle with its top-left corner at (x, -y) from the group's top-left.
    static void Place(RectTransform& child, float x, float y, float width, float height);
};

}  // namespace engine
