/*
 * Keeps track of whether a widget is held down and turns that, together with the interactable
 * flags, into a tint on its target graphic. The pointer handlers only change pressed_; the colour
 * follows at the next UpdateVisual call, whose caller passes in the groups' state.
 */
#include "engine/ui/selectable.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace engine {

void Selectable::Reflect(TypeBuilder<Selectable>& t) {
    t.Field("interactable", &Selectable::interactable)
        .Field("transition", &Selectable::transition)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("colors", &Selectable::colors);
}

void Selectable::OnCreate() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    // Without this, a widget disabled in mid-press would still count as pressed when enabled
    // again.
    pressed_ = false;
}

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::Effective(*sceneObject()).interactable;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) pressed_ = true;
}

void Selectable::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
}

void Selectable::UpdateVisual(bool groupsInteractable) {
    Graphic* g = targetGraphic.Get();
    if (!g || transition != Transition::ColorTint) return;
    // Disabled wins over pressed: a widget turned off while held shows disabledColor, although
    // pressed_ stays true.
    if (!interactable || !groupsInteractable)
        g->SetTint(colors.disabledColor);
    else if (pressed_)
        g->SetTint(colors.pressedColor);
    else
        g->SetTint(colors.normalColor);
}

}  // namespace engine
