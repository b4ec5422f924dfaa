#pragma once

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "toolkit/virtual_joysticks/skin.h"

namespace DrovaneTools::VirtualJoysticks::Skins {

// A ring with a stick that stretches from the joystick's centre toward the finger: at full
// deflection the stick is (1 + 1 / stickFactorRadius) times its rest length. The stick's pivot
// belongs at its base (set in the scene) so that it grows from the centre.
class Stretchy : public Skin {
public:
    float stickFactorRadius = 0.5f;
    engine::Ref<engine::CanvasGroup> mainGroup;
    engine::Ref<engine::RectTransform> rootRect;    // the rest position
    engine::Ref<engine::RectTransform> centerRect;  // the ring
    engine::Ref<engine::RectTransform> stickRect;   // the stretching stick
    float scaleFactor = 2.0f;                       // 1 / stickFactorRadius, set at activation
    engine::Sequence displaySequence;
    float displayAnimationDuration = 0.1f;

    void OnInitialize() override;
    void OnActivate() override;
    void OnDown() override;
    void OnUpdate() override;
    void OnUp() override;
    void OnDeactivate() override;
    engine::RectTransform* InitialPosition() override { return rootRect.Get(); }

    static void Reflect(engine::TypeBuilder<Stretchy>& t);
};

}  // namespace DrovaneTools::VirtualJoysticks::Skins
