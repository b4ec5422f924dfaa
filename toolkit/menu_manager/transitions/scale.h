#pragma once

#include "engine/math/vector3.h"
#include "engine/scene/transform.h"
#include "toolkit/menu_manager/transitions/transition.h"

namespace DrovaneTools::Menus::Transitions {

// Scales the menu's body, in unscaled time; a curve may overshoot.
class Scale : public Transition {
public:
    float _duration = 0.25f;
    engine::AnimationCurve _curve;
    engine::Vector3 _from{0.0f, 0.0f, 0.0f};
    engine::Vector3 _to{0.0f, 0.0f, 0.0f};

    void Play(Menu& menu, MenuCallback callback) override;
    void SetToFrom(Menu& menu) override;
    void SetToTo(Menu& menu) override;

    static engine::Routine Scaling(engine::Ref<engine::Transform> transform, float duration,
                                   engine::Vector3 from, engine::Vector3 to, engine::AnimationCurve curve,
                                   MenuCallback onEnd);

    static void Reflect(engine::TypeBuilder<Scale>& t);
};

// The transform the body scales: that of its rectangle, else its own.
engine::Transform* BodyTransform(Body* body);

}  // namespace DrovaneTools::Menus::Transitions
