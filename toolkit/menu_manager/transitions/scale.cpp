/*
 * Animates the local scale of a menu body over unscaled time. BodyTransform picks the transform to
 * work on, and Play, SetToFrom and SetToTo all go through it, so the animation and the immediate
 * poses act on the same object. Scaling sets the start value, interpolates once a frame, then
 * writes the exact end value and calls back.
 */
#include "toolkit/menu_manager/transitions/scale.h"

#include "engine/core/time.h"

namespace DrovaneTools::Menus::Transitions {

engine::Transform* BodyTransform(Body* body) {
    // Passing null through lets callers hand over the result of RequireBody without a check of
    // their own.
    if (!body) return nullptr;
    if (engine::RectTransform* rect = body->RectTransform()) return rect->transform();
    return body->transform();
}

void Scale::Reflect(engine::TypeBuilder<Scale>& t) {
    t.Base<Transition>()
        .Field("_duration", &Scale::_duration)
        .Field("_curve", &Scale::_curve)
        .Field("_from", &Scale::_from)
        .Field("_to", &Scale::_to);
}

engine::Routine Scale::Scaling(engine::Ref<engine::Transform> transform, float duration, engine::Vector3 from,
                               engine::Vector3 to, engine::AnimationCurve curve, MenuCallback onEnd) {
    const float start = engine::Time::unscaledTime();
    if (transform) transform->SetLocalScale(from);
    // When duration is 0 the loop is skipped, and with it the division.
    for (float now = start; now < start + duration; now = engine::Time::unscaledTime()) {
        const float t = Ease(curve, (now - start) / duration);
        // Tested on each pass because the transform may be gone after a suspension; the timing
        // continues regardless, so onEnd is still reached.
        if (transform) transform->SetLocalScale(engine::Vector3::LerpUnclamped(from, to, t));
        co_await engine::Wait::NextFrame();
    }
    if (transform) transform->SetLocalScale(to);
    if (onEnd) onEnd();
}

void Scale::Play(Menu& menu, MenuCallback callback) {
    Run(menu, Scaling(BodyTransform(RequireBody(menu)), _duration, _from, _to, _curve, std::move(callback)));
}

void Scale::SetToFrom(Menu& menu) {
    // Must precede the write, or the running routine would replace this scale on its next step.
    Stop(menu);
    if (engine::Transform* transform = BodyTransform(RequireBody(menu))) transform->SetLocalScale(_from);
}

void Scale::SetToTo(Menu& menu) {
    Stop(menu);
    if (engine::Transform* transform = BodyTransform(RequireBody(menu))) transform->SetLocalScale(_to);
}

SY_REGISTER_TYPE(Scale);

}  // namespace DrovaneTools::Menus::Transitions
