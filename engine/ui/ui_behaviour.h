#pragma once

#include "engine/scene/component.h"

namespace engine {

// Base of UI components that want to hear when their rectangle changes size (the layout pass
// reports it after it has placed the rectangle).
class UIBehaviour : public Component {
public:
    virtual void OnRectTransformDimensionsChange() {}
};

}  // namespace engine
