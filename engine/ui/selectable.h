#pragma once

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_behaviour.h"

namespace engine {

class Graphic;

// Colours a selectable's target graphic takes in each state.
struct ColorBlock {
    Color normalColor = Color::white;
    Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1.0f};
    Color disabledColor{0.7843f, 0.7843f, 0.7843f, 0.5f};

    static void Reflect(TypeBuilder<ColorBlock>& t) {
        t.Field("normalColor", &ColorBlock::normalColor)
            .Field("pressedColor", &ColorBlock::pressedColor)
            .Field("disabledColor", &ColorBlock::disabledColor);
    }
};

// Base of the interactive widgets: takes presses, tints its target graphic by state, and refuses
// to act while it or a canvas group above it is not interactable.
class Selectable : public UIBehaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    enum class Transition { None = 0, ColorTint = 1 };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Ref<Graphic> targetGraphic;  // the graphic on this object when not set
    ColorBlock colors;

    // Interactable itself, active, and allowed by every canvas group above.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

    // Tints the target graphic for the current state; the UI pass calls it before drawing.
    void UpdateVisual(bool groupsInteractable);

    static void Reflect(TypeBuilder<Selectable>& t);

    friend void ReflectEnum(EnumBuilder<Transition>& e) {
        e.Value("None", Transition::None).Value("ColorTint", Transition::ColorTint);
    }

protected:
    void OnCreate() override;
    void OnDisable() override;

private:
    bool pressed_ = false;
};

}  // namespace engine
