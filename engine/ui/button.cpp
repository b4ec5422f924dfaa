/*
 * Pointer clicks and calls from code both go through Press, so one interactable check gates
 * onClick for both.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::Reflect(TypeBuilder<Button>& t) {
    t.Base<Selectable>().Field("onClick", &Button::onClick).Method("Press", &Button::Press);
}
SY_REGISTER_TYPE(Button);

void Button::OnPointerClick(const PointerEventData&) {
    Press();
}

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine
