#pragma once

#include "engine/data/reflection.h"
#include "engine/ui/ui_behaviour.h"

namespace engine {

// Fades and gates everything below it: alpha multiplies down the hierarchy through nested groups,
// and so do interactable and blocksRaycasts (a false anywhere above wins) unless a group ignores
// its parents.
class CanvasGroup final : public UIBehaviour {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined state of the enabled groups on this object and above it.
    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static State Effective(const SceneObject& object);
    // Combines the enabled groups of one object into the state inherited from above.
    static void Apply(const SceneObject& object, State& state);

    static void Reflect(TypeBuilder<CanvasGroup>& t);
};

}  // namespace engine
