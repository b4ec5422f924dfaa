#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

// Raises onClick when a finger goes down and lifts again over it while it is interactable.
class Button final : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    void OnPointerClick(const PointerEventData& e) override;
    // Clicks from code (tests, tools), with the same interactable check.
    void Press();

    static void Reflect(TypeBuilder<Button>& t);
};

}  // namespace engine
