#pragma once

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "toolkit/virtual_joysticks/skin.h"

namespace DrovaneTools::VirtualJoysticks::Skins {

// A ring with a knob that moves inside it. The ring is centred on the joystick's centre and the
// knob on the finger; both are sized from the joystick's movement radius at activation.
class Default : public Skin {
public:
    // How the ring is sized against the knob: the knob's centre reaches the ring's line (Center),
    // its outer edge does (EdgeIn), or it sticks out by its radius (EdgeOut).
    enum class LimitTypes { Center = 0, EdgeOut = 1, EdgeIn = 2 };

    float stickFactorRadius = 0.5f;  // knob diameter as a fraction of the movement diameter
    engine::Ref<engine::CanvasGroup> mainGroup;
    engine::Ref<engine::RectTransform> rootRect;    // the rest position
    engine::Ref<engine::RectTransform> centerRect;  // the ring
    engine::Ref<engine::RectTransform> stickRect;   // the knob
    LimitTypes limitType = LimitTypes::Center;
    engine::Sequence displaySequence;
    float displayAnimationDuration = 0.1f;

    // Takes effect at the next activation.
    void SetLimitType(LimitTypes _limitType) { limitType = _limitType; }

    void OnInitialize() override;
    void OnActivate() override;
    void OnDown() override;
    void OnUpdate() override;
    void OnUp() override;
    void OnDeactivate() override;
    engine::RectTransform* InitialPosition() override { return rootRect.Get(); }

    static void Reflect(engine::TypeBuilder<Default>& t);

    friend void ReflectEnum(engine::EnumBuilder<LimitTypes>& e) {
        e.Value("Center", LimitTypes::Center)
            .Value("EdgeOut", LimitTypes::EdgeOut)
            .Value("EdgeIn", LimitTypes::EdgeIn);
    }
};

}  // namespace DrovaneTools::VirtualJoysticks::Skins

SY_NESTED_TYPE_NAME(DrovaneTools::VirtualJoysticks::Skins::Default::LimitTypes,
                    "DrovaneTools.VirtualJoysticks.Skins.Default+LimitTypes");
