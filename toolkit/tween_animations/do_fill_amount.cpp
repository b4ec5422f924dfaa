/*
 * Tweens an Image's fill amount to the end value when forward and back to the start value
 * otherwise.
 */
#include "toolkit/tween_animations/do_fill_amount.h"

#include "engine/core/log.h"
#include "engine/tween/tween_ui.h"

namespace DrovaneTools::TweenAnimations {

SY_REGISTER_TYPE(DOFillAmount);

engine::Image* DOFillAmount::TargetImage() {
    // The found image is cached; a failed search is logged and repeated on the next call.
    if (!image_) {
        image_ = GetComponent<engine::Image>();
        if (!image_) engine::Log::Error("DOFillAmount needs an Image on the same object", this);
    }
    return image_.Get();
}

engine::Tween DOFillAmount::CreateTween(bool forward) {
    engine::Image* image = TargetImage();
    // No image means an empty tween, not a null pointer handed to the engine.
    return image ? engine::DOFillAmount(image, forward ? endFillAmount : startFillAmount, duration)
                 : engine::Tween{};
}

void DOFillAmount::SetToStartValue(bool forward) {
    if (engine::Image* image = TargetImage()) image->fillAmount = forward ? startFillAmount : endFillAmount;
}

}  // namespace DrovaneTools::TweenAnimations
