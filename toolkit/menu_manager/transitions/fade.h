#pragma once

#include "engine/ui/canvas_group.h"
#include "toolkit/menu_manager/transitions/transition.h"

namespace DrovaneTools::Menus::Transitions {

// Fades the menu's body group, in unscaled time; alpha never leaves the from-to range.
class Fade : public Transition {
public:
    float _duration = 0.25f;
    float _fromAlpha = 0.0f;
    float _toAlpha = 1.0f;
    engine::AnimationCurve _curve;

    void Play(Menu& menu, MenuCallback callback) override;
    void SetToFrom(Menu& menu) override;
    void SetToTo(Menu& menu) override;

    static engine::Routine Fading(engine::Ref<engine::CanvasGroup> group, float duration, float from,
                                  float to, engine::AnimationCurve curve, MenuCallback onEnd);

    static void Reflect(engine::TypeBuilder<Fade>& t);
};

}  // namespace DrovaneTools::Menus::Transitions
