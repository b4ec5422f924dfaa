#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Graphic;

// An on/off switch: a click flips isOn; the check graphic is shown only while on.
class Toggle final : public Selectable, public IPointerClickHandler {
public:
    bool isOn = false;
    Ref<Graphic> graphic;  // the check mark
    UiEvent<bool> onValueChanged;

    void SetIsOn(bool value);  // raises onValueChanged when it changes
    void SetIsOnWithoutNotify(bool value);

    void OnPointerClick(const PointerEventData& e) override;

    static void Reflect(TypeBuilder<Toggle>& t);

protected:
    void OnEnable() override;
    void Start() override { ShowState(); }  // fields set after enabling (from code) show too

private:
    void ShowState();
};

}  // namespace engine
