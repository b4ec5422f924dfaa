/*
 * Creates the shared TouchManager on demand and calls its UpdateTouch from Update while
 * IsInputActive is true. The newest handler registers itself in INSTANCE and destroys the one
 * before it. Input goes on or off through SetActive, at once or from a delayed routine that ends
 * in the same call.
 */
#include "toolkit/touch_input/touch_input_handler.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace DrovaneTools::TouchInput {

SY_REGISTER_TYPE(TouchManagerSettings);
SY_REGISTER_TYPE(TouchInputHandler);

TouchManager* TouchInputHandler::TOUCH_MANAGER() {
    if (!touchManager) {
        TouchInputHandler* handler = INSTANCE.Get();
        if (!handler)
            engine::Log::Warning(
                "TouchInputHandler.TOUCH_MANAGER: no TouchInputHandler exists yet; the touch manager uses "
                "default "
                "settings");
        else if (!handler->Settings)
            engine::Log::Warning("TouchInputHandler has no Settings; the touch manager uses default settings",
                                 handler);
        // The settings are taken at this moment; a handler that appears later does not replace
        // those of a manager already made.
        touchManager = std::make_unique<TouchManager>(handler ? handler->Settings.Get() : nullptr);
    }
    return touchManager.get();
}

void TouchInputHandler::OnCreate() {
    if (TouchInputHandler* older = INSTANCE.Get(); older && older != this)
        world().Destroy(older->sceneObject());
    INSTANCE = this;
    if (autoEnabledOnStart) SetActive(true);
}

void TouchInputHandler::OnDestroy() {
    // A replaced handler may be torn down after its successor has registered, so it clears
    // INSTANCE only if it still holds itself.
    if (INSTANCE.Get() == this) INSTANCE.Reset();
}

void TouchInputHandler::SetActive(bool value) {
    // Drops a pending delayed change, so that it cannot undo this call later.
    delayActivationRoutine.Stop();
    IsInputActive = value;
}

void TouchInputHandler::SetActiveWithDelay(bool value, float delay) {
    delayActivationRoutine.Stop();
    delayActivationRoutine = StartRoutine(DelayedActivation(value, delay));
}

engine::Routine TouchInputHandler::DelayedActivation(bool value, float delay) {
    co_await engine::Wait::Seconds(delay);
    SetActive(value);
}

void TouchInputHandler::Initialise() {
    SetActive(true);
}

void TouchInputHandler::ResetControls() {}

void TouchInputHandler::SetCursorMode(CursorMode mode) {
    if (!USE_CURSOR_MODE) return;
    engine::Input::SetCursorLocked(mode == CursorMode::NAV3D);
}

void TouchInputHandler::Update() {
    if (IsInputActive) TOUCH_MANAGER()->UpdateTouch();
}

}  // namespace DrovaneTools::TouchInput
