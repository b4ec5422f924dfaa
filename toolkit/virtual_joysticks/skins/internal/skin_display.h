#pragma once

#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "toolkit/virtual_joysticks/virtual_joystick.h"

namespace DrovaneTools::VirtualJoysticks::Skins::internal {

// Diameter of the ring and size of the knob in the ring's local units, rounded to the nearest
// integer with halves going to the even neighbour.
struct SkinSizes {
    float ring = 0.0f;
    float knob = 0.0f;
};
SkinSizes ComputeSizes(float movementRadiusCm, float pxPerCm, float ringWorldScaleX, float stickFactorRadius);

// Default and Follow joysticks show their skin only while a finger is down.
bool HidesWhenIdle(const VirtualJoystick& joystick);

// Kills the running fade where it is and fades the group's alpha from there to `alpha`.
void FadeTo(engine::Sequence& sequence, engine::CanvasGroup* group, float alpha, float duration);
// The joystick's drawing never takes a touch from it: a finger that goes down on the ring belongs to
// the game (the UI keeps only touches that land on graphics that block raycasts).
void LetTouchesThrough(engine::SceneObject& skin);
// Stops any fade and sets the alpha at once.
void SetAlpha(engine::Sequence& sequence, engine::CanvasGroup* group, float alpha);

}  // namespace DrovaneTools::VirtualJoysticks::Skins::internal
