/*
 * Flips a flag on a click and enables a graphic to match, with SetIsOn raising onValueChanged only
 * after the graphic has been updated.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/graphic.h"

namespace engine {

void Toggle::Reflect(TypeBuilder<Toggle>& t) {
    t.Base<Selectable>().Field("isOn", &Toggle::isOn).Field("graphic", &Toggle::graphic);
    t.Method("SetIsOn", &Toggle::SetIsOn);
}
SY_REGISTER_TYPE(Toggle);

void Toggle::OnEnable() {
    ShowState();
}

void Toggle::SetIsOn(bool value) {
    // Setting the value it already has raises nothing, so a listener may repeat it without
    // recursing.
    if (value == isOn) return;
    isOn = value;
    ShowState();
    onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn = value;
    ShowState();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::ShowState() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn);
}

}  // namespace engine
