/*
 * Scales and fades one body in a single routine, with a separate time window for each effect.
 * Poping sets the start pose, updates whichever effects have begun on each frame, and sets the end
 * pose before it reports completion. The Pose helper serves the routine's two ends as well as
 * SetToFrom and SetToTo, so the animated and the immediate paths reach the same values. The
 * transform to scale comes from BodyTransform, shared with the plain scale transition.
 */
#include "toolkit/menu_manager/transitions/pop.h"

#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "toolkit/menu_manager/transitions/scale.h"

namespace DrovaneTools::Menus::Transitions {

void Pop::PopProperties::Reflect(engine::TypeBuilder<PopProperties>& t) {
    t.Field("FromAlpha", &PopProperties::FromAlpha)
        .Field("ToAlpha", &PopProperties::ToAlpha)
        .Field("FadeDelay", &PopProperties::FadeDelay)
        .Field("FadeDuration", &PopProperties::FadeDuration)
        .Field("FadeCurve", &PopProperties::FadeCurve)
        .Field("ScaleDelay", &PopProperties::ScaleDelay)
        .Field("ScaleDuration", &PopProperties::ScaleDuration)
        .Field("ScaleCurve", &PopProperties::ScaleCurve)
        .Field("FromScale", &PopProperties::FromScale)
        .Field("ToScale", &PopProperties::ToScale);
}

void Pop::Reflect(engine::TypeBuilder<Pop>& t) {
    t.Base<Transition>().Field("_popProperties", &Pop::_popProperties);
}

namespace {
// A missing body is ignored, and a missing canvas group does not keep the scale from being set.
void Pose(Body* body, float alpha, const engine::Vector3& scale) {
    if (!body) return;
    if (engine::CanvasGroup* group = body->CanvasGroup()) group->alpha = alpha;
    if (engine::Transform* transform = BodyTransform(body)) transform->SetLocalScale(scale);
}
}  // namespace

// Holds a Ref to the body rather than a raw pointer and resolves it again after each suspension,
// because the body may be destroyed between frames.
engine::Routine Pop::Poping(engine::Ref<Body> body, PopProperties p, MenuCallback onEnd) {
    const float start = engine::Time::unscaledTime();
    const float fadeStart = start + p.FadeDelay;
    const float scaleStart = start + p.ScaleDelay;
    // Runs before the first suspension, so the body already shows its start values while the
    // delays pass.
    Pose(body.Get(), p.FromAlpha, p.FromScale);
    // Ends with the later of the two windows; if both delays and durations are 0 the body of the
    // loop never runs and the end pose follows at once.
    for (float now = start; now < start + p.TotalDuration(); now = engine::Time::unscaledTime()) {
        if (Body* b = body.Get()) {
            // Until the delay is over alpha stays at FromAlpha. Checking for the window's end
            // first also keeps a FadeDuration of 0 out of the division.
            if (now >= fadeStart)
                if (engine::CanvasGroup* group = b->CanvasGroup())
                    group->alpha =
                        now >= fadeStart + p.FadeDuration
                            ? p.ToAlpha
                            : engine::Mathf::Lerp(p.FromAlpha, p.ToAlpha,
                                                  Ease(p.FadeCurve, (now - fadeStart) / p.FadeDuration));
            // Unclamped, so ScaleCurve can overshoot: from 0 to 1, a curve value of 1.1 shows the
            // body at 110 percent before it settles.
            if (now >= scaleStart)
                if (engine::Transform* transform = BodyTransform(b))
                    transform->SetLocalScale(
                        now >= scaleStart + p.ScaleDuration
                            ? p.ToScale
                            : engine::Vector3::LerpUnclamped(
                                  p.FromScale, p.ToScale,
                                  Ease(p.ScaleCurve, (now - scaleStart) / p.ScaleDuration)));
        }
        co_await engine::Wait::NextFrame();
    }
    // Makes the final values exact whatever time the last frame fell on, and does so before onEnd,
    // which may start something else on the menu.
    Pose(body.Get(), p.ToAlpha, p.ToScale);
    if (onEnd) onEnd();
}

void Pop::Play(Menu& menu, MenuCallback callback) {
    Run(menu, Poping(RequireBody(menu), _popProperties, std::move(callback)));
}

void Pop::SetToFrom(Menu& menu) {
    Stop(menu);
    Pose(RequireBody(menu), _popProperties.FromAlpha, _popProperties.FromScale);
}

void Pop::SetToTo(Menu& menu) {
    Stop(menu);
    Pose(RequireBody(menu), _popProperties.ToAlpha, _popProperties.ToScale);
}

SY_REGISTER_TYPE(Pop);

}  // namespace DrovaneTools::Menus::Transitions
