#pragma once

#include "engine/math/vector2.h"
#include "engine/ui/rect_transform.h"
#include "toolkit/menu_manager/transitions/transition.h"

namespace DrovaneTools::Menus::Transitions {

// Slides the menu's body, in unscaled time. Offsets are in units of the body's width (x) and
// height (y); a curve may overshoot.
class Move : public Transition {
public:
    float _duration = 0.25f;
    engine::AnimationCurve _curve;
    engine::Vector2 _from{0.0f, 0.0f};
    engine::Vector2 _to{0.0f, 0.0f};

    void Play(Menu& menu, MenuCallback callback) override;
    void SetToFrom(Menu& menu) override;
    void SetToTo(Menu& menu) override;

    // from and to in the same body-size units; the size is read when the routine starts.
    static engine::Routine Moving(engine::Ref<engine::RectTransform> rect, float duration,
                                  engine::Vector2 from, engine::Vector2 to, engine::AnimationCurve curve,
                                  MenuCallback onEnd);

    static void Reflect(engine::TypeBuilder<Move>& t);
};

// An offset in body-size units as an anchored position.
engine::Vector2 ScaledBySize(const engine::RectTransform* rect, engine::Vector2 offset);

}  // namespace DrovaneTools::Menus::Transitions
