/*
 * Draws the joystick as a ring and a knob, sized once at activation from the joystick's movement
 * radius and then moved every frame to its start and current positions. Visibility is the alpha of
 * mainGroup, and both instant changes and fades go through the shared displaySequence. A joystick
 * that hides when idle fades in at touch down and out at touch up; others stay visible from
 * activation to deactivation.
 */
#include "toolkit/virtual_joysticks/skins/default.h"

#include "toolkit/virtual_joysticks/skins/internal/skin_display.h"
#include "toolkit/virtual_joysticks/virtual_joystick.h"

namespace DrovaneTools::VirtualJoysticks::Skins {

using engine::RectTransform;

void Default::Reflect(engine::TypeBuilder<Default>& t) {
    t.Field("stickFactorRadius", &Default::stickFactorRadius)
        .Attr("range", {0, 1})
        .Field("mainGroup", &Default::mainGroup)
        .Field("rootRect", &Default::rootRect)
        .Field("centerRect", &Default::centerRect)
        .Field("stickRect", &Default::stickRect)
        .Field("limitType", &Default::limitType)
        .Field("displayAnimationDuration", &Default::displayAnimationDuration);
}
SY_REGISTER_TYPE(Default);

void Default::OnInitialize() {
    internal::SetAlpha(displaySequence, mainGroup.Get(), 0.0f);
    internal::LetTouchesThrough(*sceneObject());
}

void Default::OnDeactivate() {
    internal::SetAlpha(displaySequence, mainGroup.Get(), 0.0f);
}

void Default::OnActivate() {
    VirtualJoystick* joystick = virtualJoystick.Get();
    // Shown even when the joystick or the ring is missing; only the idle check at the end takes it
    // back.
    internal::SetAlpha(displaySequence, mainGroup.Get(), 1.0f);
    RectTransform* ring = centerRect.Get();
    if (joystick && ring) {
        const internal::SkinSizes s =
            internal::ComputeSizes(joystick->MovementRadius(), VirtualJoystick::PxPerCm(),
                                   ring->transform()->lossyScale().x, stickFactorRadius);
        // The ring grows or shrinks by one knob size: with a ring of 200 and a knob of 80, EdgeIn
        // gives 120, EdgeOut 280 and any other limit type 200.
        float size = s.ring;
        if (limitType == LimitTypes::EdgeIn) size = s.ring - s.knob;
        if (limitType == LimitTypes::EdgeOut) size = s.ring + s.knob;
        ring->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size);
        ring->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size);
        // The knob is sized only along with a ring; without one it keeps its authored size.
        if (RectTransform* knob = stickRect.Get()) {
            knob->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, s.knob);
            knob->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, s.knob);
        }
    }
    if (joystick && internal::HidesWhenIdle(*joystick))
        internal::SetAlpha(displaySequence, mainGroup.Get(), 0.0f);
}

void Default::OnDown() {
    VirtualJoystick* joystick = virtualJoystick.Get();
    // Other joysticks have had full alpha since activation and need no fade.
    if (joystick && internal::HidesWhenIdle(*joystick))
        internal::FadeTo(displaySequence, mainGroup.Get(), 1.0f, displayAnimationDuration);
}

void Default::OnUp() {
    VirtualJoystick* joystick = virtualJoystick.Get();
    if (joystick && internal::HidesWhenIdle(*joystick))
        internal::FadeTo(displaySequence, mainGroup.Get(), 0.0f, displayAnimationDuration);
}

void Default::OnUpdate() {
    VirtualJoystick* joystick = virtualJoystick.Get();
    if (!joystick) return;
    const engine::Vector2 start = joystick->StartPosition(), current = joystick->CurrentPosition();
    // The ring goes first: were the knob its child, moving the ring would carry the knob along,
    // and placing the knob afterwards puts it right.
    if (RectTransform* ring = centerRect.Get()) ring->transform()->SetPosition({start.x, start.y, 0.0f});
    if (RectTransform* knob = stickRect.Get()) knob->transform()->SetPosition({current.x, current.y, 0.0f});
}

}  // namespace DrovaneTools::VirtualJoysticks::Skins
