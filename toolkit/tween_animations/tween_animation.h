#pragma once

#include "engine/anim/animation_curve.h"
#include "engine/data/reflection.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace DrovaneTools::TweenAnimations {

// Animates one property of its object between a start and an end value, as configured in the scene.
// Playing forward goes from the start value to the end value, backwards the other way. Each play
// kills the previous tween without completing it; tweens outlive a disabled or destroyed component
// (they die with their target object).
class TweenAnimation : public engine::Component {
public:
    bool playOnCreate = false;
    float delay = 0.0f;
    float duration = 1.0f;
    engine::Ease ease = engine::Ease::Linear;  // Unset (0) uses `curve`
    engine::AnimationCurve curve;
    int loops = 1;  // -1 forever
    engine::LoopType loopType = engine::LoopType::Restart;
    bool isIndependentUpdate = false;
    // Scene-editor preview only.
    float preview = 0.0f;
    bool previewing = false;

    engine::Tween tweener;  // the tween built by the last Play

    engine::Tween Play(bool forward, bool setToStartValue);
    engine::Tween PlayForward() { return Play(true, true); }
    engine::Tween PlayBackwards() { return Play(false, true); }
    // For binding to UI events.
    void PlayAnimation(bool setToStartValue) { Play(true, setToStartValue); }
    void PlayAnimationBackwards(bool setToStartValue) { Play(false, setToStartValue); }
    void Stop(bool setToStartValue);
    void SetToStartValue() { SetToStartValue(true); }
    void SetToEndValue() { SetToStartValue(false); }

    // The bare tween of the property from its current value to the end value (forward) or the start
    // value, over `duration`; empty when the property's target is missing.
    virtual engine::Tween CreateTween(bool forward) = 0;
    // Puts the property where a play in that direction starts: the start value when forward.
    virtual void SetToStartValue(bool forward) = 0;

    static void Reflect(engine::TypeBuilder<TweenAnimation>& t);

protected:
    void OnCreate() override;

private:
    engine::Tween SetupTweener(bool forward);
};

}  // namespace DrovaneTools::TweenAnimations
