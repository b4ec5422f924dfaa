#pragma once

#include "engine/data/reflection.h"
#include "engine/ui/ui_behaviour.h"

namespace engine {

// Sizes its own rectangle to what its layout group or text would like (a list that grows with its
// entries, a label that fits its words).
class ContentSizeFitter final : public UIBehaviour {
public:
    enum class FitMode { Unconstrained = 0, PreferredSize = 1 };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // The layout pass calls it before placing the children.
    void Fit();

    static void Reflect(TypeBuilder<ContentSizeFitter>& t);

    friend void ReflectEnum(EnumBuilder<FitMode>& e) {
        e.Value("Unconstrained", FitMode::Unconstrained).Value("PreferredSize", FitMode::PreferredSize);
    }
};

}  // namespace engine
