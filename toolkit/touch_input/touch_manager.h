#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/scene/type_name.h"
#include "toolkit/touch_input/finger_touch.h"
#include "toolkit/touch_input/swipe_info.h"
#include "toolkit/touch_input/touch_manager_settings.h"

namespace DrovaneTools::TouchInput {

// Turns the platform's touch list into gesture events: down, held, up (with and without drag), tap,
// swipe, a coarse move type and two-finger pinch and turn. Driven once a frame by the
// TouchInputHandler; reached through TouchInputHandler::TOUCH_MANAGER().
//
// Per-finger state lives in arrays indexed by finger id with MaxSimultaneousTouch entries. A touch
// the arrays cannot hold (an id outside them) and a held touch the manager never saw begin (it
// began outside the zone, or before input was switched on) are skipped: they raise nothing, keep
// no state and do not use up one of the MaxSimultaneousTouch touches processed per frame. So is a
// touch the UI took when it went down (engine::Touch::capturedByUi: it began on an overlay, a panel
// or a button), for its whole life: what lies under the UI never hears it. A
// cancelled touch (the platform took the finger away) ends like a release but is no tap and no
// swipe: OnTouchUp is raised so that holders such as the joystick let go.
class TouchManager {
public:
    enum class TouchState { NONE = 0, SINGLE = 1, DOUBLE = 2 };
    enum class TouchMoveType { None = 0, Up = 1, Down = 2, Right = 3, Left = 4 };

    using TouchMoveAction = engine::Delegate<const FingerTouch&>;
    using TouchMoveEvent = engine::Delegate<TouchMoveType>;
    using TwoFingerAction = engine::Delegate<float>;
    using SwipeAction = engine::Delegate<const SwipeInfo&>;

    // Without settings (null) the manager keeps a default set of its own.
    explicit TouchManager(TouchManagerSettings* settings);

    engine::Ref<TouchManagerSettings> settings;
    engine::Rect InputRect;  // pixels
    TouchState CurrentTouchState = TouchState::NONE;
    bool oneMoveTypePerTouch = false;
    TouchMoveType LastMoveType = TouchMoveType::None;
    engine::Vector2 MoveTypeTresholds;  // pixels per second; set by SetSensitivity only
    std::vector<engine::Vector2> previousPos;
    std::vector<std::optional<FingerTouch>> currentFinger;
    SwipeInfo swipe;
    float swipeTimer = 0.0f;

    engine::Event<const FingerTouch&> OnTouchDown;
    engine::Event<const FingerTouch&> OnNextDown;  // one-shot
    engine::Event<const FingerTouch&> OnTouchHeld;
    engine::Event<TouchMoveType> OnMove;
    engine::Event<const FingerTouch&> OnTouchUpNoDrag;
    engine::Event<const FingerTouch&> OnTouchUpAfterDrag;
    engine::Event<const FingerTouch&> OnTap;
    engine::Event<const FingerTouch&> OnTouchUp;
    engine::Event<const FingerTouch&> OnNextTap;  // one-shot
    engine::Event<const SwipeInfo&> onSwipe;
    engine::Event<const SwipeInfo&> onNextSwipe;  // one-shot
    engine::Event<float> OnPinchHeld;
    engine::Event<float> OnTurnHeld;

    // The settings in use: the given asset, or the manager's own defaults when there is none.
    TouchManagerSettings& Settings();

    // Fractions of the screen to pixels, with the screen size of this moment.
    void SetRectZone(engine::Rect rectZone);
    bool IsTouchInRectZone(engine::Vector2 pos);
    // Both change the shared settings asset.
    void ActivateMoveTypes();
    void DeactivateMoveTypes();
    void SetSensitivity(float s);
    void UpdateTouch();
    static bool IsPointerOverUIElement();

private:
    void SingleFingerPass(int touchCount);
    void TwoFingerPass(int touchCount);
    void DownStep(const FingerTouch& f);
    void HeldStep(const FingerTouch& f);
    void UpStep(const FingerTouch& f);

    std::unique_ptr<TouchManagerSettings> ownSettings_;
};

}  // namespace DrovaneTools::TouchInput

SY_NESTED_TYPE_NAME(DrovaneTools::TouchInput::TouchManager::TouchState,
                    "DrovaneTools.TouchInput.TouchManager+TouchState");
SY_NESTED_TYPE_NAME(DrovaneTools::TouchInput::TouchManager::TouchMoveType,
                    "DrovaneTools.TouchInput.TouchManager+TouchMoveType");
