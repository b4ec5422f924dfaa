#pragma once

#include "engine/core/ref.h"
#include "engine/ui/canvas_group.h"
#include "toolkit/tween_animations/tween_animation.h"

namespace DrovaneTools::TweenAnimations {

// Tweens the alpha of the canvas group on the same object.
class DOFade final : public TweenAnimation {
public:
    float startAlpha = 0.0f;
    float endAlpha = 0.0f;

    using TweenAnimation::SetToStartValue;
    engine::Tween CreateTween(bool forward) override;
    void SetToStartValue(bool forward) override;

    // With a fade: a bare fade towards endAlpha (true) or startAlpha over `duration`, with the
    // tween engine's defaults, leaving `tweener` alone. Without: sets the alpha at once and returns
    // an empty handle.
    engine::Tween Display(bool value, bool withFade);
    // Interactivity and hit-testing of the group, both.
    void UpdateGroupState(bool value);

    static void Reflect(engine::TypeBuilder<DOFade>& t) {
        t.Base<TweenAnimation>()
            .Field("startAlpha", &DOFade::startAlpha)
            .Attr("range", {0, 1})
            .Field("endAlpha", &DOFade::endAlpha)
            .Attr("range", {0, 1})
            .Method("UpdateGroupState", &DOFade::UpdateGroupState);
    }

private:
    engine::CanvasGroup* Group();
    engine::Ref<engine::CanvasGroup> group_;
};

}  // namespace DrovaneTools::TweenAnimations
