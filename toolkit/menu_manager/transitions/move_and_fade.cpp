/*
 * Runs a slide and a fade of one body inside a single routine, so that one callback marks the end
 * of both. MoveAndFading takes one start time, derives a separate window for each effect from its
 * delay and duration, and keeps going until the later window closes. Each frame it looks the body
 * up again and updates the effects whose window has opened. SetToFrom and SetToTo bypass the
 * routine and write a complete pose through Pose.
 */
#include "toolkit/menu_manager/transitions/move_and_fade.h"

#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "toolkit/menu_manager/transitions/move.h"

namespace DrovaneTools::Menus::Transitions {

void MoveAndFade::MoveFadeProperties::Reflect(engine::TypeBuilder<MoveFadeProperties>& t) {
    t.Field("FromAlpha", &MoveFadeProperties::FromAlpha)
        .Field("ToAlpha", &MoveFadeProperties::ToAlpha)
        .Field("FadeDelay", &MoveFadeProperties::FadeDelay)
        .Field("FadeDuration", &MoveFadeProperties::FadeDuration)
        .Field("FadeCurve", &MoveFadeProperties::FadeCurve)
        .Field("MoveDelay", &MoveFadeProperties::MoveDelay)
        .Field("MoveDuration", &MoveFadeProperties::MoveDuration)
        .Field("MoveCurve", &MoveFadeProperties::MoveCurve)
        .Field("FromPosition", &MoveFadeProperties::FromPosition)
        .Field("ToPosition", &MoveFadeProperties::ToPosition);
}

void MoveAndFade::Reflect(engine::TypeBuilder<MoveAndFade>& t) {
    t.Base<Transition>().Field("_moveFadeProperties", &MoveAndFade::_moveFadeProperties);
}

namespace {
// Writes alpha and position independently, so a body with only a canvas group or only a rectangle
// still gets the half it supports.
void Pose(Body* body, float alpha, engine::Vector2 offset) {
    if (!body) return;
    if (engine::CanvasGroup* group = body->CanvasGroup()) group->alpha = alpha;
    if (engine::RectTransform* rect = body->RectTransform())
        rect->SetAnchoredPosition(ScaledBySize(rect, offset));
}
}  // namespace

// The properties are taken by value: the routine keeps its own copy across frames, and a change to
// the asset during the run does not affect it.
engine::Routine MoveAndFade::MoveAndFading(engine::Ref<Body> body, MoveFadeProperties p, MenuCallback onEnd) {
    const float start = engine::Time::unscaledTime();
    const float fadeStart = start + p.FadeDelay;
    const float moveStart = start + p.MoveDelay;
    engine::RectTransform* rect0 = body ? body->RectTransform() : nullptr;
    // Converted once for the whole run, so the end points stay put even if the body's size changes
    // on the way.
    const engine::Vector2 from = ScaledBySize(rect0, p.FromPosition);
    const engine::Vector2 to = ScaledBySize(rect0, p.ToPosition);
    // The start pose is applied before any delay has passed, so the body waits in it until each
    // window opens.
    if (Body* b = body.Get()) {
        if (engine::CanvasGroup* group = b->CanvasGroup()) group->alpha = p.FromAlpha;
        if (engine::RectTransform* rect = b->RectTransform()) rect->SetAnchoredPosition(from);
    }
    // With a fade of delay 0.1 and duration 0.25 and a move of delay 0 and duration 0.5, the loop
    // runs for max(0.35, 0.5) = 0.5 seconds. It also runs its full time without a body, which
    // keeps the callback on schedule.
    for (float now = start; now < start + p.TotalDuration(); now = engine::Time::unscaledTime()) {
        if (Body* b = body.Get()) {
            // The end of the window is tested before the division, so a FadeDuration of 0 jumps
            // straight to ToAlpha. With delay 0.1 and duration 0.25, a frame 0.225 seconds in
            // gives the curve 0.125 / 0.25 = 0.5, and from 0.35 on alpha holds at ToAlpha while
            // the move goes on.
            if (now >= fadeStart)
                if (engine::CanvasGroup* group = b->CanvasGroup())
                    group->alpha =
                        now >= fadeStart + p.FadeDuration
                            ? p.ToAlpha
                            : engine::Mathf::Lerp(p.FromAlpha, p.ToAlpha,
                                                  Ease(p.FadeCurve, (now - fadeStart) / p.FadeDuration));
            // Same window logic as the fade, but unclamped so that MoveCurve can carry the body
            // past its target and back.
            if (now >= moveStart)
                if (engine::RectTransform* rect = b->RectTransform())
                    rect->SetAnchoredPosition(
                        now >= moveStart + p.MoveDuration
                            ? to
                            : engine::Vector2::LerpUnclamped(
                                  from, to, Ease(p.MoveCurve, (now - moveStart) / p.MoveDuration)));
        }
        co_await engine::Wait::NextFrame();
    }
    // The loop can end before a frame has seen either window close, so both end values are written
    // here, ahead of the callback.
    if (Body* b = body.Get()) {
        if (engine::CanvasGroup* group = b->CanvasGroup()) group->alpha = p.ToAlpha;
        if (engine::RectTransform* rect = b->RectTransform()) rect->SetAnchoredPosition(to);
    }
    if (onEnd) onEnd();
}

void MoveAndFade::Play(Menu& menu, MenuCallback callback) {
    Run(menu, MoveAndFading(RequireBody(menu), _moveFadeProperties, std::move(callback)));
}

void MoveAndFade::SetToFrom(Menu& menu) {
    // The running routine has to end first, as it would otherwise write its own alpha and position
    // over this pose.
    Stop(menu);
    Pose(RequireBody(menu), _moveFadeProperties.FromAlpha, _moveFadeProperties.FromPosition);
}

void MoveAndFade::SetToTo(Menu& menu) {
    Stop(menu);
    Pose(RequireBody(menu), _moveFadeProperties.ToAlpha, _moveFadeProperties.ToPosition);
}

SY_REGISTER_TYPE(MoveAndFade);

}  // namespace DrovaneTools::Menus::Transitions
