#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/math/vector2.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_name.h"
#include "toolkit/touch_input/finger_touch.h"
#include "toolkit/virtual_joysticks/skin.h"

namespace DrovaneTools::VirtualJoysticks {

// An on-screen joystick driven by the touch manager: the finger's offset from the joystick's centre,
// in physical centimetres, becomes an input vector of length at most 1 that consumers poll through
// Input() every frame. Positions are screen pixels (origin bottom-left, y up); radii are centimetres.
// The rest position is read from the skin's InitialPosition() element, or from the joystick's own
// transform when it has no skin, so the joystick expects to sit on a screen-pixel UI overlay.
class VirtualJoystick : public engine::Component {
public:
    enum class JoystickTypes { Default = 0, Follow = 1, Fixed = 2, Reset = 3 };
    enum class DeadZoneTypes { None = 0, First = 1, Every = 2 };

    struct JoystickInput {
        engine::Vector2 Value;
        engine::Vector2 Normalized;
        float Magnitude = 0.0f;
    };
    struct JoystickTap {
        engine::Vector2 Position;
    };

    static constexpr float fallbackDpi = 160.0f;
    static constexpr float inchToCm = 2.54f;
    static inline float dpi = 160.0f;
    static inline float pxPerCm = 62.992126f;

    engine::Ref<Skin> virtualJoystickSkin;
    bool activeAtStart = true;
    float movementRadius = 1.0f;
    JoystickTypes joystickType = JoystickTypes::Default;
    float followSmoothTime = 0.1f;
    engine::Vector2 followVelocity;
    float fixedExtraRadius = 0.0f;
    DeadZoneTypes deadZoneType = DeadZoneTypes::None;
    float deadZoneRadius = 0.1f;

    engine::Event<JoystickInput> OnInput;
    engine::Event<JoystickTap> OnTap;

    bool IsActivated() const { return isActivated; }
    float MovementRadius() const { return movementRadius; }
    JoystickTypes JoystickType() const { return joystickType; }
    engine::Vector2 StartPosition() const { return startPosition; }
    engine::Vector2 CurrentPosition() const { return currentPosition; }
    engine::Vector2 DeltaFingerPosition() const { return deltaFingerPosition; }
    bool IsFingerOnScreen() const { return isFingerOnScreen; }
    engine::Vector2 Input() const { return input; }
    engine::Vector2 InputDelta() const { return inputDelta; }
    engine::Vector2 InputNormalized() const { return inputNormalized; }
    engine::Vector2 InputRaw() const { return inputRaw; }
    float InputMagnitude() const { return inputMagnitude; }
    bool InputIsMinValid() const { return inputIsMinValid; }
    static float PxPerCm() { return pxPerCm; }

    void SetJoystickType(JoystickTypes _joystickType) { joystickType = _joystickType; }
    void SetDeadZoneType(DeadZoneTypes _deadZoneType) { deadZoneType = _deadZoneType; }

    // Reads the screen density (0 or less means unknown: 160 dpi) and listens to the touch manager.
    // Activating again while active does nothing unless forced, and a forced one does not listen twice.
    void Activate(bool _force);
    void Deactivate(bool _force);

    // The touch manager's events.
    void OnTouchDown(const TouchInput::FingerTouch& f);
    void OnTouchHeld(const TouchInput::FingerTouch& f);
    void OnTouchUp(const TouchInput::FingerTouch& f);
    void TouchManagerOnTap(const TouchInput::FingerTouch& f);

    static void Reflect(engine::TypeBuilder<VirtualJoystick>& t) {
        t.Field("activeAtStart", &VirtualJoystick::activeAtStart)
            .Field("movementRadius", &VirtualJoystick::movementRadius)
            .Attr(engine::Above(0))
            .Field("joystickType", &VirtualJoystick::joystickType)
            .Field("followSmoothTime", &VirtualJoystick::followSmoothTime)
            .Attr(engine::AtLeast(0))
            .Field("fixedExtraRadius", &VirtualJoystick::fixedExtraRadius)
            .Attr(engine::AtLeast(0))
            .Field("deadZoneType", &VirtualJoystick::deadZoneType)
            .Field("deadZoneRadius", &VirtualJoystick::deadZoneRadius)
            .Attr(engine::AtLeast(0));
    }
    friend void ReflectEnum(engine::EnumBuilder<JoystickTypes>& e) {
        e.Value("Default", JoystickTypes::Default)
            .Value("Follow", JoystickTypes::Follow)
            .Value("Fixed", JoystickTypes::Fixed)
            .Value("Reset", JoystickTypes::Reset);
    }
    friend void ReflectEnum(engine::EnumBuilder<DeadZoneTypes>& e) {
        e.Value("None", DeadZoneTypes::None)
            .Value("First", DeadZoneTypes::First)
            .Value("Every", DeadZoneTypes::Every);
    }

protected:
    void OnCreate() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Vector2 RestPosition() const;
    void Initiate();
    void Subscribe(bool on);

    bool isActivated = false;
    bool isInitiated = false;
    bool subscribed_ = false;
    engine::Vector2 startPosition;
    engine::Vector2 currentPosition;
    engine::Vector2 deltaFingerPosition;
    bool isFingerOnScreen = false;
    engine::Vector2 input;
    engine::Vector2 inputDelta;
    engine::Vector2 inputNormalized;
    engine::Vector2 inputRaw;
    float inputMagnitude = 0.0f;
    bool inputIsMinValid = false;
    engine::Ref<engine::Transform> initialPositionTransform;
};

}  // namespace DrovaneTools::VirtualJoysticks

SY_NESTED_TYPE_NAME(DrovaneTools::VirtualJoysticks::VirtualJoystick::JoystickTypes,
                    "DrovaneTools.VirtualJoysticks.VirtualJoystick+JoystickTypes");
SY_NESTED_TYPE_NAME(DrovaneTools::VirtualJoysticks::VirtualJoystick::DeadZoneTypes,
                    "DrovaneTools.VirtualJoysticks.VirtualJoystick+DeadZoneTypes");
