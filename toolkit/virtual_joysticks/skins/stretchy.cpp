/*
 * Draws a joystick as a ring and a stick that lengthens with the input. Activation fixes the sizes
 * and the stretch factor, and each update then places, scales and turns the parts from the
 * joystick's state. Visibility runs separately through the group's alpha: joysticks that hide when
 * idle fade on down and up, the others stay visible from activation. All alpha changes share
 * displaySequence, so a new one replaces the fade in progress.
 */
#include "toolkit/virtual_joysticks/skins/stretchy.h"

#include "toolkit/virtual_joysticks/skins/internal/skin_display.h"
#include "toolkit/virtual_joysticks/virtual_joystick.h"

namespace DrovaneTools::VirtualJoysticks::Skins {

using engine::RectTransform;

void Stretchy::Reflect(engine::TypeBuilder<Stretchy>& t) {
    t.Field("stickFactorRadius", &Stretchy::stickFactorRadius)
        .Attr("range", {0, 1})
        .Field("mainGroup", &Stretchy::mainGroup)
        .Field("rootRect", &Stretchy::rootRect)
        .Field("centerRect", &Stretchy::centerRect)
        .Field("stickRect", &Stretchy::stickRect)
        .Field("displayAnimationDuration", &Stretchy::displayAnimationDuration);
}
SY_REGISTER_TYPE(Stretchy);

void Stretchy::OnInitialize() {
    internal::SetAlpha(displaySequence, mainGroup.Get(), 0.0f);
    internal::LetTouchesThrough(*sceneObject());
}

// Stops a fade still running from an earlier down or up, which could otherwise raise the alpha
// again after this.
void Stretchy::OnDeactivate() {
    internal::SetAlpha(displaySequence, mainGroup.Get(), 0.0f);
}

void Stretchy::OnActivate() {
    VirtualJoystick* joystick = virtualJoystick.Get();
    internal::SetAlpha(displaySequence, mainGroup.Get(), 1.0f);
    // A zero factor would make the stretch infinite; such a stick simply does not stretch.
    scaleFactor = stickFactorRadius != 0.0f ? 1.0f / stickFactorRadius : 0.0f;
    RectTransform* ring = centerRect.Get();
    if (joystick && ring) {
        // The ring's world scale is divided out, so a scaled parent does not change the intended
        // size on screen.
        const internal::SkinSizes s =
            internal::ComputeSizes(joystick->MovementRadius(), VirtualJoystick::PxPerCm(),
                                   ring->transform()->lossyScale().x, stickFactorRadius);
        // The ring takes the knob size, not s.ring: with a computed ring of 126 and a factor of
        // 0.5, both sides become 63.
        ring->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, s.knob);
        ring->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, s.knob);
        if (RectTransform* stick = stickRect.Get()) {
            const engine::Vector2 size = ring->size();
            stick->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
            stick->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
        }
    }
    if (joystick && internal::HidesWhenIdle(*joystick))
        internal::SetAlpha(displaySequence, mainGroup.Get(), 0.0f);
}

void Stretchy::OnDown() {
    VirtualJoystick* joystick = virtualJoystick.Get();
    if (joystick && internal::HidesWhenIdle(*joystick))
        internal::FadeTo(displaySequence, mainGroup.Get(), 1.0f, displayAnimationDuration);
}

// A release during the fade-in starts from the alpha reached so far, so the skin does not jump to
// full first.
void Stretchy::OnUp() {
    VirtualJoystick* joystick = virtualJoystick.Get();
    if (joystick && internal::HidesWhenIdle(*joystick))
        internal::FadeTo(displaySequence, mainGroup.Get(), 0.0f, displayAnimationDuration);
}

void Stretchy::OnUpdate() {
    VirtualJoystick* joystick = virtualJoystick.Get();
    if (!joystick) return;
    const engine::Vector2 start = joystick->StartPosition();
    const engine::Vector3 centre{start.x, start.y, 0.0f};
    if (RectTransform* ring = centerRect.Get()) ring->transform()->SetPosition(centre);
    RectTransform* stick = stickRect.Get();
    if (!stick) return;
    stick->transform()->SetPosition(centre);
    // Only local y stretches. With a factor of 0.5, scaleFactor is 2, so magnitude 0.5 doubles the
    // length and magnitude 1 triples it, from 63 to 189.
    stick->transform()->SetLocalScale({1.0f, 1.0f + scaleFactor * joystick->InputMagnitude(), 1.0f});
    const engine::Vector2 n = joystick->InputNormalized();
    // Up is the stretched axis, so turning it onto the input direction aims the stick; input (1,
    // 0) lays it to the right.
    stick->transform()->SetRotation(
        engine::Quaternion::FromToRotation(engine::Vector3::up, {n.x, n.y, 0.0f}));
}

}  // namespace DrovaneTools::VirtualJoysticks::Skins
