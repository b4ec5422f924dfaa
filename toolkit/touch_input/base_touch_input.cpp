/*
 * Subscribes the component to the five touch manager events while it is enabled, so that derived
 * classes only implement the handlers. Each pair added on enabling has to be removed again on
 * disabling.
 */
#include "toolkit/touch_input/base_touch_input.h"

#include "toolkit/touch_input/touch_input_handler.h"

namespace DrovaneTools::TouchInput {

void BaseTouchInput::OnEnable() {
    TouchManager* m = TouchInputHandler::TOUCH_MANAGER();
    m->OnTouchDown.Add({this, &BaseTouchInput::OnDown});
    m->OnTouchUp.Add({this, &BaseTouchInput::OnUp});
    m->OnTap.Add({this, &BaseTouchInput::OnTap});
    m->OnTouchHeld.Add({this, &BaseTouchInput::OnHeld});
    m->onSwipe.Add({this, &BaseTouchInput::OnSwipe});
}

void BaseTouchInput::OnDisable() {
    // There may be no manager left by now, and then there is nothing to unsubscribe from.
    TouchManager* m = TouchInputHandler::ExistingTouchManager();
    if (!m) return;
    m->OnTouchDown.Remove({this, &BaseTouchInput::OnDown});
    m->OnTouchUp.Remove({this, &BaseTouchInput::OnUp});
    m->OnTap.Remove({this, &BaseTouchInput::OnTap});
    m->OnTouchHeld.Remove({this, &BaseTouchInput::OnHeld});
    m->onSwipe.Remove({this, &BaseTouchInput::OnSwipe});
}

}  // namespace DrovaneTools::TouchInput
