#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "toolkit/tween_animations/sequence_part.h"

namespace DrovaneTools::TweenAnimations {

// Chains tween animations, pauses and callbacks into one timeline.
class DOSequence final : public engine::Component {
public:
    std::vector<SequencePart> sequenceParts;
    float preview = 0.0f;  // scene-editor preview only

    engine::Sequence sequence;  // built by the last Play

    // Kills the previous sequence without completing it and builds a new one from the parts, each
    // animation played forward from its start value; it plays at once.
    engine::Sequence Play();
    void SetToStartValue();
    // Parts animating the same property: the last one wins.
    void SetToEndValue();

    static void Reflect(engine::TypeBuilder<DOSequence>& t) {
        t.Field("sequenceParts", &DOSequence::sequenceParts)
            .Field("preview", &DOSequence::preview)
            .Method("SetToStartValue", &DOSequence::SetToStartValue)
            .Method("SetToEndValue", &DOSequence::SetToEndValue);
    }
};

}  // namespace DrovaneTools::TweenAnimations
