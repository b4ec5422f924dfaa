#pragma once

#include "engine/data/scene_event.h"
#include "engine/ui/selectable.h"

namespace engine {

// Raises onClick when a finger goes down and lifts again over it while it is interactable.
class Button final : public Selectable, public IPointerClickHandler {
public:
    SceneEvent onClick;  // wired in scene data, or AddListener from code

    void OnPointerClick(const PointerEventData& e) override;
    // Clicks from code (tests, tools), with the same interactable check.
    void Press();

    static void Reflect(TypeBuilder<Button>& t);
};

}  // namespace engine
