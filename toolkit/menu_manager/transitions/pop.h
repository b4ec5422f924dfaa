/*
 * Declares a transition whose settings sit together in one nested struct, which Play copies into
 * the routine so that a run keeps the values it started with. The struct is reflected on its own
 * and appears in the transition as a single field.
 */
#pragma once

#include <algorithm>

#include "engine/math/vector3.h"
#include "toolkit/menu_manager/transitions/transition.h"

namespace DrovaneTools::Menus::Transitions {

// Scales and fades the menu's body together, each with its own delay, duration and curve, in
// unscaled time.
class Pop : public Transition {
public:
    // Delays and durations are in seconds, and both delays count from the start of the run, not
    // from the end of the other effect.
    struct PopProperties {
        float FromAlpha = 0.0f;
        float ToAlpha = 1.0f;
        float FadeDelay = 0.0f;
        float FadeDuration = 0.25f;
        engine::AnimationCurve FadeCurve;
        float ScaleDelay = 0.0f;
        float ScaleDuration = 0.25f;
        engine::AnimationCurve ScaleCurve;
        engine::Vector3 FromScale{0.0f, 0.0f, 0.0f};
        engine::Vector3 ToScale{1.0f, 1.0f, 1.0f};

        // A fade of 0 + 0.25 and a scale of 0.1 + 0.3 give max(0.25, 0.4) = 0.4 seconds.
        float TotalDuration() const { return std::max(FadeDelay + FadeDuration, ScaleDelay + ScaleDuration); }
        static void Reflect(engine::TypeBuilder<PopProperties>& t);
    };

    PopProperties _popProperties;

    void Play(Menu& menu, MenuCallback callback) override;
    void SetToFrom(Menu& menu) override;
    void SetToTo(Menu& menu) override;

    static engine::Routine Poping(engine::Ref<Body> body, PopProperties properties, MenuCallback onEnd);

    static void Reflect(engine::TypeBuilder<Pop>& t);
};

}  // namespace DrovaneTools::Menus::Transitions

SY_NESTED_TYPE_NAME(DrovaneTools::Menus::Transitions::Pop::PopProperties,
                    "DrovaneTools.Menus.Transitions.Pop+PopProperties");
