#pragma once

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace DrovaneTools::Bank {

// One animated counter: the number runs toward each new value, and its text flashes the positive
// or negative colour and fades back.
class CurrencyUI : public engine::Component {
public:
    engine::Ref<engine::Image> background;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> text;
    float currentValue = 0.0f;  // shown
    float targetValue = 0.0f;
    float speed = 1.0f;
    engine::Color positive = engine::Color(0.3f, 0.9f, 0.35f, 1.0f);
    engine::Color negative = engine::Color(0.95f, 0.3f, 0.25f, 1.0f);
    engine::Color standard = engine::Color::white;  // the text's colour at creation
    engine::Color pulseColor = engine::Color::white;
    bool colorPulsing = false;
    float colorPulseDuration = 1.0f;
    float colorPulseTimer = 0.0f;

    // A value above the target pulses the positive colour, any other the negative one.
    void Set(int value, bool teleport);

    static void Reflect(engine::TypeBuilder<CurrencyUI>& t);

protected:
    void OnCreate() override;
    void Update() override;
};

}  // namespace DrovaneTools::Bank
