/*
 * Builds tweens that drive one property of a UI element or material through a getter and a setter.
 * Each DO function turns a null target away through Missing, then gives Make two lambdas that
 * capture the raw target pointer. Make wraps them in a ValueTarget and passes the same target on
 * as the link. The lambdas do not check the pointer again, so they rely on that link to end the
 * tween along with its target.
 */
#include "engine/tween/tween_ui.h"

#include "engine/core/log.h"
#include "engine/tween/internal/value_target.h"

namespace engine {
namespace {

// Callers spell out V because it cannot be deduced from a lambda passed as a std::function; once V
// is named, both lambdas convert.
template <class V>
Tween Make(const Object* link, std::function<V()> getter, internal::SetterOf<V> setter, V end,
           float duration, bool snapping = false) {
    return internal::MakeTargetTween(
        std::make_unique<internal::ValueTarget<V>>(std::move(getter), std::move(setter), end, snapping),
        duration, link);
}

// The caller gets a default-constructed Tween after the error is logged, so a null target gives a
// value to return and not a crash in a lambda later.
Tween Missing(const char* what) {
    Log::Error(std::string(what) + ": no target to tween");
    return {};
}

}  // namespace

Tween DOAnchorPos(RectTransform* rect, Vector2 end, float duration, bool snapping) {
    if (!rect) return Missing("DOAnchorPos");
    return Make<Vector2>(
        rect, [rect] { return rect->anchoredPosition(); },
        [rect](Vector2 v) { rect->SetAnchoredPosition(v); }, end, duration, snapping);
}

Tween DOFillAmount(Image* image, float end, float duration) {
    if (!image) return Missing("DOFillAmount");
    return Make<float>(
        image, [image] { return image->fillAmount; }, [image](float v) { image->fillAmount = v; }, end,
        duration);
}

Tween DOFade(CanvasGroup* group, float end, float duration) {
    if (!group) return Missing("DOFade");
    return Make<float>(
        group, [group] { return group->alpha; }, [group](float v) { group->alpha = v; }, end, duration);
}

// Only alpha is written, so other code may change red, green and blue meanwhile. DOColor writes
// all four channels, so if both run on one graphic, the last to step decides the alpha.
Tween DOFade(Graphic* graphic, float end, float duration) {
    if (!graphic) return Missing("DOFade");
    return Make<float>(
        graphic, [graphic] { return graphic->color.a; }, [graphic](float v) { graphic->color.a = v; }, end,
        duration);
}

Tween DOColor(Graphic* graphic, Color end, float duration) {
    if (!graphic) return Missing("DOColor");
    return Make<Color>(
        graphic, [graphic] { return graphic->color; }, [graphic](Color c) { graphic->color = c; }, end,
        duration);
}

Tween DOColor(Material* material, Color end, float duration) {
    if (!material) return Missing("DOColor");
    return Make<Color>(
        material, [material] { return material->color(); },
        [material](Color c) { material->SetMainColor(c); }, end, duration);
}

// The property name is captured by value because the lambdas outlive this call; a captured
// reference would dangle.
Tween DOColor(Material* material, Color end, const std::string& property, float duration) {
    if (!material) return Missing("DOColor");
    return Make<Color>(
        material, [material, property] { return material->GetColor(property); },
        [material, property](Color c) { material->SetColor(property, c); }, end, duration);
}

}  // namespace engine
