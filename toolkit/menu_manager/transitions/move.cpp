/*
 * Slides a body's rectangle between two offsets given as fractions of its own size. Play starts
 * the Moving routine, which turns both offsets into anchored positions once and then interpolates
 * between them each frame. SetToFrom and SetToTo convert with the same ScaledBySize, so a pose set
 * directly matches the one the animation starts or ends on as long as the size is the same.
 */
#include "toolkit/menu_manager/transitions/move.h"

#include "engine/core/time.h"

namespace DrovaneTools::Menus::Transitions {

engine::Vector2 ScaledBySize(const engine::RectTransform* rect, engine::Vector2 offset) {
    // With no rectangle there is no size to scale by; the callers here then have nothing to
    // position either.
    if (!rect) return offset;
    const engine::Vector2 size = rect->size();
    // For a body of 800 by 600, an offset of (-1, 0.5) becomes (-800, 300).
    return {offset.x * size.x, offset.y * size.y};
}

void Move::Reflect(engine::TypeBuilder<Move>& t) {
    t.Base<Transition>()
        .Field("_duration", &Move::_duration)
        .Field("_curve", &Move::_curve)
        .Field("_from", &Move::_from)
        .Field("_to", &Move::_to);
}

engine::Routine Move::Moving(engine::Ref<engine::RectTransform> rect, float duration, engine::Vector2 from,
                             engine::Vector2 to, engine::AnimationCurve curve, MenuCallback onEnd) {
    const float start = engine::Time::unscaledTime();
    // Both ends are fixed before the first frame, so a body resized during the slide keeps its
    // original path.
    const engine::Vector2 a = ScaledBySize(rect.Get(), from);
    const engine::Vector2 b = ScaledBySize(rect.Get(), to);
    if (rect) rect->SetAnchoredPosition(a);
    for (float now = start; now < start + duration; now = engine::Time::unscaledTime()) {
        const float t = Ease(curve, (now - start) / duration);
        // Unclamped so that the curve can overshoot: from -800 to 0, a curve value of 1.1 puts x
        // at 80.
        if (rect) rect->SetAnchoredPosition(engine::Vector2::LerpUnclamped(a, b, t));
        co_await engine::Wait::NextFrame();
    }
    // Lands exactly on the end, since the last frame in the loop falls short of the full duration
    // and a curve need not end at 1.
    if (rect) rect->SetAnchoredPosition(b);
    if (onEnd) onEnd();
}

void Move::Play(Menu& menu, MenuCallback callback) {
    Body* body = RequireBody(menu);
    Run(menu,
        Moving(body ? body->rectTransform : nullptr, _duration, _from, _to, _curve, std::move(callback)));
}

void Move::SetToFrom(Menu& menu) {
    Stop(menu);
    if (Body* body = RequireBody(menu))
        if (engine::RectTransform* rect = body->RectTransform())
            rect->SetAnchoredPosition(ScaledBySize(rect, _from));
}

void Move::SetToTo(Menu& menu) {
    Stop(menu);
    if (Body* body = RequireBody(menu))
        if (engine::RectTransform* rect = body->RectTransform())
            rect->SetAnchoredPosition(ScaledBySize(rect, _to));
}

SY_REGISTER_TYPE(Move);

}  // namespace DrovaneTools::Menus::Transitions
