/*
 * Runs the shared life of a single-property animation. Play kills the running tween, optionally
 * puts the property at the start for that direction, then has the subclass create the bare tween
 * and applies delay, easing, update mode and loops to it. Subclasses supply CreateTween and the
 * directional SetToStartValue; the rest is common code.
 */
#include "toolkit/tween_animations/tween_animation.h"

namespace DrovaneTools::TweenAnimations {

SY_REGISTER_TYPE(TweenAnimation);

void TweenAnimation::Reflect(engine::TypeBuilder<TweenAnimation>& t) {
    // The cast below picks the SetToStartValue overload without arguments; the bare name would be
    // ambiguous.
    t.Field("playOnCreate", &TweenAnimation::playOnCreate)
        .Field("delay", &TweenAnimation::delay)
        .Field("duration", &TweenAnimation::duration)
        .Field("ease", &TweenAnimation::ease)
        .Field("curve", &TweenAnimation::curve)
        .Field("loops", &TweenAnimation::loops)
        .Field("loopType", &TweenAnimation::loopType)
        .Field("isIndependentUpdate", &TweenAnimation::isIndependentUpdate)
        .Field("preview", &TweenAnimation::preview)
        .Field("previewing", &TweenAnimation::previewing)
        .Method("PlayAnimation", &TweenAnimation::PlayAnimation)
        .Method("PlayAnimationBackwards", &TweenAnimation::PlayAnimationBackwards)
        .Method("Stop", &TweenAnimation::Stop)
        .Method("SetToStartValue", static_cast<void (TweenAnimation::*)()>(&TweenAnimation::SetToStartValue))
        .Method("SetToEndValue", &TweenAnimation::SetToEndValue);
}

void TweenAnimation::OnCreate() {
    if (playOnCreate) Play(true, true);
}

engine::Tween TweenAnimation::Play(bool forward, bool setToStartValue) {
    tweener.Kill(false);
    // Must come before the tween is created, because that tween runs from the property's current
    // value.
    if (setToStartValue) SetToStartValue(forward);
    return SetupTweener(forward);
}

// Resets to the forward start even if the animation was playing backwards.
void TweenAnimation::Stop(bool setToStartValue) {
    tweener.Kill(false);
    if (setToStartValue) SetToStartValue(true);
}

engine::Tween TweenAnimation::SetupTweener(bool forward) {
    tweener = CreateTween(forward);
    tweener.SetDelay(delay);
    if (ease != engine::Ease::Unset)
        tweener.SetEase(ease);
    else
        tweener.SetEase(curve);
    tweener.SetUpdate(isIndependentUpdate);
    tweener.SetLoops(loops, loopType);
    return tweener;
}

}  // namespace DrovaneTools::TweenAnimations
