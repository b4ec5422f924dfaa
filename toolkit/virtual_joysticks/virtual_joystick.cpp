/*
 * Turns touches into a direction and a strength between 0 and 1. The touch handlers record whether
 * a finger is down, the centre in startPosition and the finger in currentPosition. Update derives
 * the input from these once per frame, clamps it, applies the dead zone, raises OnInput and lets
 * the skin draw the result. Activate has to come before touches count, since it subscribes the
 * handlers and computes pxPerCm, which converts the centimetre radii; Initiate then learns the
 * rest position at the first touch or update.
 */
#include "toolkit/virtual_joysticks/virtual_joystick.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/platform/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "toolkit/touch_input/touch_input_handler.h"

namespace DrovaneTools::VirtualJoysticks {

using engine::Vector2;
using TouchInput::FingerTouch;
using TouchInput::TouchInputHandler;

SY_REGISTER_TYPE(VirtualJoystick);

namespace {

// Critically damped smoothing toward a target with no speed limit; stops at the target rather than
// passing it.
Vector2 SmoothToward(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float dt) {
    const float t = std::max(1e-4f, smoothTime);
    const float omega = 2.0f / t;
    const float x = omega * dt;
    // Approximates exp(-x): with smoothTime 0.2 and dt 0.02, omega is 10, x is 0.2 and k about
    // 0.819. A zero dt gives k = 1 and leaves the position unchanged.
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector2 c = current - target;
    const Vector2 temp = (velocity + c * omega) * dt;
    velocity = (velocity - temp * omega) * k;
    Vector2 result = target + (c + temp) * k;
    // A positive dot product means the result lies beyond the target as seen from the old
    // position.
    if (Vector2::Dot(target - current, result - target) > 0.0f) {
        result = target;
        velocity = Vector2::zero;
    }
    return result;
}

}  // namespace

void VirtualJoystick::OnCreate() {
    virtualJoystickSkin = GetComponentInChildren<Skin>();
    if (Skin* skin = virtualJoystickSkin.Get()) skin->Initialize(this);
}

void VirtualJoystick::Start() {
    if (activeAtStart) Activate(true);
}

void VirtualJoystick::OnDestroy() {
    // The shared manager outlives scenes: leave no handler of a destroyed joystick behind in it.
    if (subscribed_ && TouchInputHandler::ExistingTouchManager()) Subscribe(false);
}

// Falls back to the joystick's own position while no rest transform is set, as before the first
// Initiate.
Vector2 VirtualJoystick::RestPosition() const {
    if (engine::Transform* t = initialPositionTransform.Get()) return Vector2(t->position());
    return Vector2(transform()->position());
}

void VirtualJoystick::Subscribe(bool on) {
    TouchInput::TouchManager* m =
        on ? TouchInputHandler::TOUCH_MANAGER() : TouchInputHandler::ExistingTouchManager();
    if (!m) return;
    // Removed even when subscribing, so that a forced Activate leaves one handler per event, not
    // two.
    m->OnTap.Remove({this, &VirtualJoystick::TouchManagerOnTap});
    m->OnTouchDown.Remove({this, &VirtualJoystick::OnTouchDown});
    m->OnTouchHeld.Remove({this, &VirtualJoystick::OnTouchHeld});
    m->OnTouchUp.Remove({this, &VirtualJoystick::OnTouchUp});
    subscribed_ = on;
    if (!on) return;
    m->OnTap.Add({this, &VirtualJoystick::TouchManagerOnTap});
    m->OnTouchDown.Add({this, &VirtualJoystick::OnTouchDown});
    m->OnTouchHeld.Add({this, &VirtualJoystick::OnTouchHeld});
    m->OnTouchUp.Add({this, &VirtualJoystick::OnTouchUp});
}

void VirtualJoystick::Activate(bool _force) {
    if (isActivated && !_force) return;
    isActivated = true;
    // Makes the next touch or update learn the rest position again.
    isInitiated = false;
    const float screenDpi = engine::Screen::dpi();
    // Worked out before the skin's OnActivate, where the skins read PxPerCm() to size themselves;
    // a screen that reports no dpi uses fallbackDpi.
    dpi = screenDpi > 0.0f ? screenDpi : fallbackDpi;
    pxPerCm = dpi / inchToCm;
    if (Skin* skin = virtualJoystickSkin.Get()) skin->OnActivate();
    Subscribe(true);
}

void VirtualJoystick::Deactivate(bool _force) {
    if (!isActivated && !_force) return;
    isActivated = false;
    isFingerOnScreen = false;
    startPosition = currentPosition = RestPosition();
    if (Skin* skin = virtualJoystickSkin.Get()) skin->OnDeactivate();
    Subscribe(false);
}

// A finger may go down before the joystick's first update in the same frame: learn the rest position
// first, so that neither the fixed radius check nor the first update measures from the wrong place.
void VirtualJoystick::Initiate() {
    if (isInitiated) return;
    isInitiated = true;
    Skin* skin = virtualJoystickSkin.Get();
    engine::RectTransform* rest = skin ? skin->InitialPosition() : nullptr;
    initialPositionTransform = rest ? rest->transform() : transform();
    startPosition = currentPosition = RestPosition();
}

void VirtualJoystick::OnTouchDown(const FingerTouch& f) {
    Initiate();
    if (joystickType == JoystickTypes::Fixed) {
        // With pxPerCm 40, movementRadius 1 and fixedExtraRadius 0.5, a touch up to 60 px from the
        // rest position is taken.
        const float distanceCm = (f.current - RestPosition()).magnitude() / pxPerCm;
        if (distanceCm > movementRadius + fixedExtraRadius) return;
    }
    isFingerOnScreen = true;
    // Fixed keeps its centre, so a touch off centre deflects it at once; the others recentre on
    // the finger.
    if (joystickType != JoystickTypes::Fixed) startPosition = f.current;
    currentPosition = f.current;
    deltaFingerPosition = Vector2::zero;
    if (Skin* skin = virtualJoystickSkin.Get()) skin->OnDown();
}

void VirtualJoystick::OnTouchHeld(const FingerTouch& f) {
    if (!isFingerOnScreen) return;
    currentPosition = f.current;
    deltaFingerPosition = f.delta();
}

void VirtualJoystick::OnTouchUp(const FingerTouch&) {
    isFingerOnScreen = false;
    if (joystickType == JoystickTypes::Reset)
        startPosition = currentPosition = RestPosition();
    else
        currentPosition = startPosition;
    if (Skin* skin = virtualJoystickSkin.Get()) skin->OnUp();
}

void VirtualJoystick::TouchManagerOnTap(const FingerTouch& f) {
    OnTap.Invoke(JoystickTap{f.current});
}

void VirtualJoystick::Update() {
    Initiate();
    if (isFingerOnScreen) {
        // With pxPerCm 40 and movementRadius 1.5, full deflection is 60 px: a finger 90 px to the
        // right gives inputRaw (1.5, 0), and input is cut to (1, 0) below.
        const float fullDeflection = pxPerCm * movementRadius;
        const Vector2 d = currentPosition - startPosition;
        if (d.sqrMagnitude() >= Vector2::kEqualSqrDistance) input = d / fullDeflection;
        inputRaw = input;
        inputDelta = deltaFingerPosition / fullDeflection;
        inputMagnitude = input.magnitude();
        inputNormalized = inputMagnitude > 0.0f ? input / inputMagnitude : Vector2::zero;
        if (inputMagnitude > 1.0f) {
            input = inputNormalized;
            inputMagnitude = 1.0f;
            // Past the edge, Follow drags its centre toward the point one radius short of the
            // finger, while the other types pull the knob back to the edge. In the 90 px example
            // the centre heads 30 px to the right, or the knob stops at 60.
            if (joystickType == JoystickTypes::Follow)
                startPosition =
                    SmoothToward(startPosition, currentPosition - inputNormalized * fullDeflection,
                                 followVelocity, followSmoothTime, engine::Time::deltaTime());
            else
                currentPosition = startPosition + inputNormalized * fullDeflection;
        } else {
            followVelocity = Vector2::zero;
        }
        // Every tests the dead zone each frame; First and None latch once passed and stay valid
        // until release. With a radius of 0.2, easing back from 0.5 to 0.1 silences Every but not
        // First.
        switch (deadZoneType) {
            case DeadZoneTypes::Every:
                inputIsMinValid = inputMagnitude > deadZoneRadius;
                break;
            case DeadZoneTypes::First:
                inputIsMinValid = inputIsMinValid || inputMagnitude > deadZoneRadius;
                break;
            case DeadZoneTypes::None:
                inputIsMinValid = inputIsMinValid || inputMagnitude > 0.0f;
                break;
        }
        if (inputIsMinValid) OnInput.Invoke(JoystickInput{input, inputNormalized, inputMagnitude});
    } else {
        input = inputRaw = inputDelta = inputNormalized = Vector2::zero;
        inputMagnitude = 0.0f;
        // Releases the latch of First and None for the next touch.
        inputIsMinValid = false;
        // A joystick that rests at its rest position stays there when the layout moves it (the
        // screen turns, a banner lifts the safe area), not only from the next release on.
        if (joystickType == JoystickTypes::Reset || joystickType == JoystickTypes::Fixed)
            startPosition = currentPosition = RestPosition();
    }
    // Runs last so that the skin draws this frame's clamped positions.
    if (Skin* skin = virtualJoystickSkin.Get()) skin->OnUpdate();
}

}  // namespace DrovaneTools::VirtualJoysticks
