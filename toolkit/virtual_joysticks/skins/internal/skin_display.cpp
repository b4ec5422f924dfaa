/*
 * Holds the sizing, fading and touch settings that a joystick skin calls on. Sizes are worked out
 * from the movement radius in centimetres, while both alpha helpers stop the caller's sequence
 * before anything else, so a fade and a direct write never compete. The caller owns that sequence
 * and must pass the same one each time.
 */
#include "toolkit/virtual_joysticks/skins/internal/skin_display.h"

#include <cfenv>
#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/ui/graphic.h"

namespace DrovaneTools::VirtualJoysticks::Skins::internal {
namespace {

// Sets the rounding mode explicitly because nearbyint follows the thread's current one, then
// restores it for other code.
float RoundHalfEven(float v) {
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const float r = std::nearbyint(v);
    std::fesetround(previous);
    return r;
}

}  // namespace

SkinSizes ComputeSizes(float movementRadiusCm, float pxPerCm, float ringWorldScaleX,
                       float stickFactorRadius) {
    SkinSizes s;
    // A ring flattened to nothing cannot be sized; keep it at the on-screen size.
    const float scale = ringWorldScaleX != 0.0f ? ringWorldScaleX : 1.0f;
    // With radius 1, 62.992126 px per cm and scale 2, 62.99 becomes 63; a factor of 0.5 then gives
    // 31.5, rounded to 32.
    s.ring = RoundHalfEven(movementRadiusCm * 2.0f * pxPerCm / scale);
    s.knob = RoundHalfEven(stickFactorRadius * s.ring);
    return s;
}

bool HidesWhenIdle(const VirtualJoystick& joystick) {
    const auto type = joystick.JoystickType();
    return type == VirtualJoystick::JoystickTypes::Default || type == VirtualJoystick::JoystickTypes::Follow;
}

void FadeTo(engine::Sequence& sequence, engine::CanvasGroup* group, float alpha, float duration) {
    sequence.Kill(false);
    if (!group) return;
    sequence = engine::Tweens::Sequence();
    sequence.Append(engine::Tweens::To(&group->alpha, alpha, duration).SetLink(group)).SetLink(group);
}

void LetTouchesThrough(engine::SceneObject& skin) {
    for (engine::Graphic* graphic : skin.GetComponentsInChildren<engine::Graphic>(true))
        graphic->raycastTarget = false;
}

void SetAlpha(engine::Sequence& sequence, engine::CanvasGroup* group, float alpha) {
    sequence.Kill(false);
    if (group) group->alpha = alpha;
}

}  // namespace DrovaneTools::VirtualJoysticks::Skins::internal
