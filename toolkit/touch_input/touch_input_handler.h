#pragma once

#include <memory>

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/type_name.h"
#include "engine/scene/world_local.h"
#include "toolkit/touch_input/touch_manager.h"
#include "toolkit/touch_input/touch_manager_settings.h"

namespace DrovaneTools::TouchInput {

// The scene's one touch-input switch: owns the shared TouchManager and drives it once a frame while
// input is on. It runs before ordinary components, so that gestures of this frame reach their
// subscribers before those poll them in their own per-frame handlers.
class TouchInputHandler : public engine::Component {
public:
    static constexpr int kExecutionOrder = -500;

    enum class CursorMode { NAV3D = 0, MENU = 1 };

    static inline engine::WorldLocal<engine::Ref<TouchInputHandler>> INSTANCE;
    static inline engine::WorldLocal<std::unique_ptr<TouchManager>> touchManager;
    static inline bool USE_CURSOR_MODE = false;

    engine::Ref<TouchManagerSettings> Settings;
    bool autoEnabledOnStart = false;
    bool IsInputActive = false;
    engine::RoutineHandle delayActivationRoutine;

    // The shared manager, created on first call with the live handler's settings. Asked before any
    // handler exists, it is created with default settings and a warning says so.
    static TouchManager* TOUCH_MANAGER();
    // The manager if it exists, without creating one (for unsubscribing).
    static TouchManager* ExistingTouchManager() { return touchManager.get(); }

    void SetActive(bool value);
    void SetActiveWithDelay(bool value, float delay);
    virtual void Initialise();
    virtual void ResetControls();
    static void SetCursorMode(CursorMode mode);

    static void Reflect(engine::TypeBuilder<TouchInputHandler>& t) {
        t.Field("Settings", &TouchInputHandler::Settings)
            .Field("autoEnabledOnStart", &TouchInputHandler::autoEnabledOnStart)
            .Method("Initialise", &TouchInputHandler::Initialise)
            .Method("SetActive", &TouchInputHandler::SetActive)
            .Method("SetActiveWithDelay", &TouchInputHandler::SetActiveWithDelay);
    }

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void Update() override;

private:
    engine::Routine DelayedActivation(bool value, float delay);
};

}  // namespace DrovaneTools::TouchInput

SY_NESTED_TYPE_NAME(DrovaneTools::TouchInput::TouchInputHandler::CursorMode,
                    "DrovaneTools.TouchInput.TouchInputHandler+CursorMode");
