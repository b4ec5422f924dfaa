#pragma once

#include "engine/data/reflection.h"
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
// object before it lays out the children, so they are placed in the same frame.
class LayoutGroup : public UIBehaviour {
public:
    RectOffset padding;

    virtual void Arrange(RectTransform& self) = 0;

    static void Reflect(TypeBuilder<LayoutGroup>& t) { t.Field("padding", &LayoutGroup::padding); }
};

}  // namespace engine
