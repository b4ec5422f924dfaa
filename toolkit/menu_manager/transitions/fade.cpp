/*
 * Drives a canvas group's alpha from one value to another over unscaled time. Play looks up the
 * body's group and passes a Fading routine, with its own copies of the settings, to the base class
 * to run. SetToFrom and SetToTo skip the animation and write one of the end values directly.
 */
#include "toolkit/menu_manager/transitions/fade.h"

#include "engine/core/time.h"
#include "engine/math/mathf.h"

namespace DrovaneTools::Menus::Transitions {

void Fade::Reflect(engine::TypeBuilder<Fade>& t) {
    t.Base<Transition>()
        .Field("_duration", &Fade::_duration)
        .Field("_fromAlpha", &Fade::_fromAlpha)
        .Field("_toAlpha", &Fade::_toAlpha)
        .Field("_curve", &Fade::_curve);
}

engine::Routine Fade::Fading(engine::Ref<engine::CanvasGroup> group, float duration, float from, float to,
                             engine::AnimationCurve curve, MenuCallback onEnd) {
    const float start = engine::Time::unscaledTime();
    if (group) group->alpha = from;
    // A duration of zero skips the loop, so nothing is divided by it and the end value is written
    // at once.
    for (float now = start; now < start + duration; now = engine::Time::unscaledTime()) {
        // The clamp comes after the curve, so a curve value of 1.2 still counts as 1 and alpha
        // stops at to.
        const float t = engine::Mathf::Clamp01(Ease(curve, (now - start) / duration));
        if (group) group->alpha = from + (to - from) * t;
        co_await engine::Wait::NextFrame();
    }
    if (group) group->alpha = to;
    if (onEnd) onEnd();
}

void Fade::Play(Menu& menu, MenuCallback callback) {
    Body* body = RequireBody(menu);
    Run(menu, Fading(body ? body->canvasGroup : nullptr, _duration, _fromAlpha, _toAlpha, _curve,
                     std::move(callback)));
}

void Fade::SetToFrom(Menu& menu) {
    // Stopped first, or a routine still running on the manager would overwrite this alpha on its
    // next frame.
    Stop(menu);
    if (Body* body = RequireBody(menu))
        if (engine::CanvasGroup* group = body->CanvasGroup()) group->alpha = _fromAlpha;
}

void Fade::SetToTo(Menu& menu) {
    Stop(menu);
    if (Body* body = RequireBody(menu))
        if (engine::CanvasGroup* group = body->CanvasGroup()) group->alpha = _toAlpha;
}

SY_REGISTER_TYPE(Fade);

}  // namespace DrovaneTools::Menus::Transitions
