/*
 * Animates a counter in two halves: Set records the target and starts a colour pulse, and Update
 * moves the shown number and fades the colour. OnCreate saves the text's own colour first, as the
 * fade returns to it.
 */
#include "toolkit/bank/currency_ui.h"

#include <cmath>
#include <string>

#include "engine/core/time.h"
#include "engine/math/mathf.h"

namespace DrovaneTools::Bank {

void CurrencyUI::Reflect(engine::TypeBuilder<CurrencyUI>& t) {
    t.Field("background", &CurrencyUI::background)
        .Field("icon", &CurrencyUI::icon)
        .Field("text", &CurrencyUI::text)
        .Field("currentValue", &CurrencyUI::currentValue)
        .Field("targetValue", &CurrencyUI::targetValue)
        .Field("speed", &CurrencyUI::speed)
        .Field("positive", &CurrencyUI::positive)
        .Field("negative", &CurrencyUI::negative)
        .Field("colorPulseDuration", &CurrencyUI::colorPulseDuration);
}

void CurrencyUI::OnCreate() {
    if (engine::Text* t = text.Get()) standard = t->color;
}

void CurrencyUI::Set(int value, bool teleport) {
    // Must come before targetValue is overwritten below, as it compares with the old target.
    pulseColor = static_cast<float>(value) > targetValue ? positive : negative;
    if (engine::Text* t = text.Get()) t->color = pulseColor;
    colorPulsing = true;
    colorPulseTimer = colorPulseDuration;
    targetValue = static_cast<float>(value);
    if (teleport) currentValue = targetValue;
}

void CurrencyUI::Update() {
    const float dt = engine::Time::deltaTime();
    // Covers a share of the remaining distance, so it slows near the target: from 0 to 100 at
    // speed 1 and dt 0.02 it gives 2, then 3.96.
    currentValue = engine::Mathf::Lerp(currentValue, targetValue, dt * speed);
    engine::Text* t = text.Get();
    if (t) t->SetText(std::to_string(std::lround(currentValue)));
    if (!colorPulsing) return;
    if (colorPulseTimer <= 0.0f) {
        if (t) t->color = standard;
        colorPulsing = false;
        return;
    }
    colorPulseTimer -= dt;
    // With 0.25 left of a duration of 1, a quarter of the pulse colour remains. The check avoids
    // dividing by a zero duration.
    if (t && colorPulseDuration > 0.0f)
        t->color = engine::Color::Lerp(standard, pulseColor, colorPulseTimer / colorPulseDuration);
}

SY_REGISTER_TYPE(CurrencyUI);

}  // namespace DrovaneTools::Bank
