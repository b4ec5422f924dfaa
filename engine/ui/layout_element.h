#pragma once

#include "engine/data/reflection.h"
#include "engine/ui/ui_behaviour.h"

namespace engine {

class RectTransform;

// Overrides the size a layout group gives this object, or takes it out of the layout.
class LayoutElement final : public UIBehaviour {
public:
    bool ignoreLayout = false;
    float preferredWidth = -1.0f;  // negative: not set
    float preferredHeight = -1.0f;

    // The size a layout would like to give this rectangle: a layout element's values, else a
    // layout group's or a text's preferred size, else its current size. `width` is the width it
    // will get, for text that wraps (negative: unknown).
    static Vector2 PreferredSize(const RectTransform& rt, float width = -1.0f);
    static bool Ignored(const RectTransform& rt);

    static void Reflect(TypeBuilder<LayoutElement>& t);
};

}  // namespace engine
