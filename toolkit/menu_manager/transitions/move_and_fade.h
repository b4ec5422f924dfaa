#pragma once

#include <algorithm>

#include "engine/math/vector2.h"
#include "toolkit/menu_manager/transitions/transition.h"

namespace DrovaneTools::Menus::Transitions {

// Slides and fades the menu's body together, each with its own delay, duration and curve, in
// unscaled time. Positions are in units of the body's width and height.
class MoveAndFade : public Transition {
public:
    struct MoveFadeProperties {
        float FromAlpha = 0.0f;
        float ToAlpha = 1.0f;
        float FadeDelay = 0.0f;
        float FadeDuration = 0.25f;
        engine::AnimationCurve FadeCurve;
        float MoveDelay = 0.0f;
        float MoveDuration = 0.25f;
        engine::AnimationCurve MoveCurve;
        engine::Vector2 FromPosition{0.0f, 0.0f};
        engine::Vector2 ToPosition{0.0f, 0.0f};

        float TotalDuration() const { return std::max(FadeDelay + FadeDuration, MoveDelay + MoveDuration); }
        static void Reflect(engine::TypeBuilder<MoveFadeProperties>& t);
    };

    MoveFadeProperties _moveFadeProperties;

    void Play(Menu& menu, MenuCallback callback) override;
    void SetToFrom(Menu& menu) override;
    void SetToTo(Menu& menu) override;

    static engine::Routine MoveAndFading(engine::Ref<Body> body, MoveFadeProperties properties,
                                         MenuCallback onEnd);

    static void Reflect(engine::TypeBuilder<MoveAndFade>& t);
};

}  // namespace DrovaneTools::Menus::Transitions

SY_NESTED_TYPE_NAME(DrovaneTools::Menus::Transitions::MoveAndFade::MoveFadeProperties,
                    "DrovaneTools.Menus.Transitions.MoveAndFade+MoveFadeProperties");
