#pragma once

#include "engine/data/reflection.h"
#include "engine/ui/ui_behaviour.h"

namespace engine {

// Clips everything below it to its rectangle (its screen bounds): drawing and touches alike, so
// the hidden rows of a scrolled list can neither be seen nor pressed.
class RectMask2D final : public UIBehaviour {
public:
    static void Reflect(TypeBuilder<RectMask2D>&) {}
};

}  // namespace engine
