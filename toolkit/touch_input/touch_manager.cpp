/*
 * Each UpdateTouch settles the touch state, runs down the swipe timer, then hands the frame to
 * either the single-finger or the two-finger pass. The single-finger pass keeps a record per
 * finger id from its down to its release or cancellation, and the down, held and up steps raise
 * the events from that record. The swipe and the move-type latch are shared by all fingers. Slot
 * count and pixel zone are worked out in the constructor, so later edits to those settings do not
 * reach a running manager by themselves.
 */
#include "toolkit/touch_input/touch_manager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/platform/screen.h"
#include "toolkit/touch_input/pinch_detector.h"

namespace DrovaneTools::TouchInput {

using engine::Input;
using engine::Screen;
using engine::TouchPhase;
using engine::Vector2;

namespace {

// One-shot lists are emptied before their subscribers run, so a subscriber may subscribe again.
template <class... Args, class... Values>
void RaiseOnce(engine::Event<Args...>& list, Values&&... values) {
    if (list.Empty()) return;
    engine::Event<Args...> taken;
    std::swap(taken, list);
    taken.Invoke(std::forward<Values>(values)...);
}

}  // namespace

TouchManager::TouchManager(TouchManagerSettings* settings_) : settings(settings_) {
    if (!settings_) ownSettings_ = std::make_unique<TouchManagerSettings>();
    SetRectZone(Settings().touchRectArea);
    // A negative limit would become a huge size_t in the assigns below. With zero slots the
    // single-finger pass tracks nothing.
    const int slots = std::max(0, Settings().MaxSimultaneousTouch);
    previousPos.assign(static_cast<size_t>(slots), Vector2::zero);
    currentFinger.assign(static_cast<size_t>(slots), std::nullopt);
}

TouchManagerSettings& TouchManager::Settings() {
    if (TouchManagerSettings* s = settings.Get()) return *s;
    if (!ownSettings_) ownSettings_ = std::make_unique<TouchManagerSettings>();  // the asset went away
    return *ownSettings_;
}

void TouchManager::SetRectZone(engine::Rect z) {
    const float w = float(Screen::width()), h = float(Screen::height());
    // A zone with x 0.5 and width 0.5 on a 1920-pixel-wide screen gives x 960 and width 960. A
    // change of resolution needs another call.
    InputRect = engine::Rect(z.x * w, z.y * h, z.width * w, z.height * h);
}

bool TouchManager::IsTouchInRectZone(Vector2 pos) {
    const TouchManagerSettings& s = Settings();
    if (!s.useRectZone) return true;
    // With the inverse flag set the rectangle becomes the dead area and the rest of the screen
    // accepts touches.
    return InputRect.Contains(pos) != s.touchZoneInverse;
}

// HeldStep compares against thresholds that are computed here, not read from the settings each
// frame, so a changed moveTypeSensitivity needs this call or SetSensitivity to count.
void TouchManager::ActivateMoveTypes() {
    Settings().useMoveType = true;
    SetSensitivity(Settings().moveTypeSensitivity);
}

void TouchManager::DeactivateMoveTypes() {
    Settings().useMoveType = false;
}

void TouchManager::SetSensitivity(float s) {
    // On a 1920x1080 screen 0.5 demands more than 960 px/s sideways or 540 px/s vertically, and 1
    // lets any movement count. Without the clamp a value above 1 would give negative thresholds,
    // which even a still finger exceeds.
    s = engine::Mathf::Clamp01(s);
    MoveTypeTresholds = Vector2((1.0f - s) * float(Screen::width()), (1.0f - s) * float(Screen::height()));
}

bool TouchManager::IsPointerOverUIElement() {
    return Input::IsPointerOverUi(Input::kMousePointerId) || Input::IsPointerOverUi(0);
}

void TouchManager::UpdateTouch() {
    const int count = Input::touchCount();
    // DOUBLE is kept until a pass clears it, so a finger left over from a pair is not taken for a
    // single touch at once. With the two-finger pass running, counts of 2, 1, 1 are handled as
    // DOUBLE, DOUBLE, SINGLE.
    if (CurrentTouchState != TouchState::DOUBLE)
        CurrentTouchState =
            count >= 2 ? TouchState::DOUBLE : (count == 1 ? TouchState::SINGLE : TouchState::NONE);

    if (swipe.started) {
        // The timer is tested before it is reduced, so the frame that uses it up still leaves the
        // swipe valid and the next one cancels it.
        if (swipeTimer > 0.0f)
            swipeTimer -= engine::Time::deltaTime();
        else
            swipe.Cancel();
    }

    // The override sends any number of fingers through the single-finger pass, and pinch and turn
    // are then never measured.
    if (CurrentTouchState == TouchState::SINGLE || Settings().overrideDoubleTouchMode)
        SingleFingerPass(count);
    else if (CurrentTouchState == TouchState::DOUBLE)
        TwoFingerPass(count);
}

void TouchManager::SingleFingerPass(int count) {
    if (count < 1) return;
    const int slots = static_cast<int>(currentFinger.size());
    int processed = 0;
    for (int i = 0; i < count && processed < slots; ++i) {
        const engine::Touch& touch = Input::GetTouch(i);
        const int id = touch.fingerId;
        // Ids index the arrays directly, so with one slot only finger 0 is tracked, however few
        // fingers are down.
        if (id < 0 || id >= slots) continue;  // beyond the arrays: not ours to track
        std::optional<FingerTouch>& slot = currentFinger[static_cast<size_t>(id)];
        switch (touch.phase) {
            case TouchPhase::Began: {
                // The UI took it (it began on an overlay, a panel or a button): not the game's, for
                // its whole life, so its held frames and its release find no record either.
                if (touch.capturedByUi) continue;
                if (!IsTouchInRectZone(touch.position)) return;
                FingerTouch f;
                f.id = id;
                // Equal positions make both delta() and diff() zero for the down event.
                f.current = f.start = f.previous = touch.position;
                f.isOverUI = Input::IsPointerOverUi(id);
                f.holdDuration = 0.0f;
                slot = f;
                DownStep(*slot);
                break;
            }
            case TouchPhase::Moved:
            case TouchPhase::Stationary: {
                if (!slot) continue;  // it began where we did not take it
                if (!IsTouchInRectZone(touch.position)) return;
                FingerTouch& f = *slot;
                f.current = touch.position;
                // The position stored at the end of this finger's last processed frame, which
                // makes delta() the movement since then.
                f.previous = previousPos[static_cast<size_t>(id)];
                f.isOverUI = Input::IsPointerOverUi(id);
                f.holdDuration += engine::Time::deltaTime();
                HeldStep(f);
                break;
            }
            case TouchPhase::Ended:
                // A finger that began outside the zone has no record, yet its release still ends
                // the touch state, or a two-finger state would outlive both fingers.
                if (slot) UpStep(*slot);
                CurrentTouchState = TouchState::NONE;
                currentFinger[static_cast<size_t>(id)].reset();
                break;
            case TouchPhase::Canceled:
                if (!slot) continue;
                // Cancelled before the event goes out, so subscribers to OnTouchUp already see the
                // swipe as called off.
                swipe.Cancel();
                OnTouchUp.Invoke(*slot);
                CurrentTouchState = TouchState::NONE;
                currentFinger[static_cast<size_t>(id)].reset();
                break;
        }
        previousPos[static_cast<size_t>(id)] = touch.position;
        ++processed;
    }
}

// Every down re-arms the move type and restarts the one swipe with a full time limit, so with
// several fingers the latest down takes the swipe over.
void TouchManager::DownStep(const FingerTouch& f) {
    OnTouchDown.Invoke(f);
    RaiseOnce(OnNextDown, f);
    oneMoveTypePerTouch = true;
    swipe.Start(f.id, f.current);
    swipeTimer = Settings().swipeMaxDuration;
}

void TouchManager::HeldStep(const FingerTouch& f) {
    OnTouchHeld.Invoke(f);
    if (!Settings().useMoveType || !oneMoveTypePerTouch) return;
    const float dt = engine::Time::deltaTime();
    if (dt <= 0.0f) return;  // no time passed (paused): no speed to judge
    // A move of 30 px in 0.02 s is 1500 px/s, which passes a threshold of 960 and gives Right. The
    // x axis is tested first, so a diagonal fast enough on both axes counts as horizontal.
    const Vector2 speed = f.delta() / dt;
    TouchMoveType type = TouchMoveType::None;
    if (std::fabs(speed.x) > MoveTypeTresholds.x)
        type = speed.x < 0.0f ? TouchMoveType::Left : TouchMoveType::Right;
    else if (std::fabs(speed.y) > MoveTypeTresholds.y)
        type = speed.y < 0.0f ? TouchMoveType::Down : TouchMoveType::Up;
    if (type == TouchMoveType::None) return;
    OnMove.Invoke(type);
    // Set after the event, so a subscriber that reads LastMoveType during OnMove still finds the
    // previous one.
    LastMoveType = type;
    oneMoveTypePerTouch = false;
}

void TouchManager::UpStep(const FingerTouch& f) {
    const TouchManagerSettings& s = Settings();
    const Vector2 diff = f.diff();
    // With dragTreshold 0.1 on a 1920x1080 screen, more than 192 px sideways or 108 px vertically
    // is a drag. With the restriction off, every release counts as no drag.
    const bool dragged =
        s.useDragRestriction && (std::fabs(diff.x) > s.dragTreshold * float(Screen::width()) ||
                                 std::fabs(diff.y) > s.dragTreshold * float(Screen::height()));
    if (dragged)
        OnTouchUpAfterDrag.Invoke(f);
    else
        OnTouchUpNoDrag.Invoke(f);
    // Only the hold time decides a tap, so a quick drag raises OnTap as well.
    if (f.holdDuration <= s.TapTreshold) OnTap.Invoke(f);
    OnTouchUp.Invoke(f);
    RaiseOnce(OnNextTap, f);

    swipe.End(f.current);
    // Swipe subscribers run last, after those of OnTouchUp. A swipe whose timer ran out was
    // cancelled earlier and raises nothing, whatever its length.
    if (!swipe.cancelled && swipe.length >= Settings().swipeMinLength) {
        onSwipe.Invoke(swipe);
        RaiseOnce(onNextSwipe, swipe);
    }
}

void TouchManager::TwoFingerPass(int count) {
    if (Settings().useTwoFingerTouch) {
        PinchDetector::CalculatePinch();
        if (PinchDetector::pinchDistanceDelta != 0.0f) OnPinchHeld.Invoke(PinchDetector::pinchDistanceDelta);
        if (PinchDetector::turnAngleDelta != 0.0f) OnTurnHeld.Invoke(PinchDetector::turnAngleDelta);
    }
    // Releases the kept DOUBLE state even when two-finger gestures are switched off, so that the
    // next frame can start afresh from the touch count.
    if (count <= 1) CurrentTouchState = TouchState::NONE;
}

}  // namespace DrovaneTools::TouchInput
