/*
 * Runs a switch whose value changes at once while its picture catches up over time. A press flips
 * the value, notifies the callback and starts a slide; Update then moves the position from its
 * starting point towards the value, and Apply turns that position into a track colour and knob
 * placement. Initialize and Teleport skip the slide.
 */
#include "toolkit/tessel/nice_toggle.h"

#include "engine/data/object_template.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "toolkit/effects/size_animation.h"
#include "toolkit/tessel/agent.h"
#include "toolkit/tessel/input_field_agent.h"
#include "toolkit/tessel/minion.h"
#include "toolkit/tessel/settings.h"
#include "toolkit/tessel/tessel_gui.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace DrovaneTools::Tessel {

void NiceToggle::Initialize(bool startValue) {
    value = startValue;
    Teleport();
}

// Starts from the current position, so a press in mid-slide turns the knob round without a jump.
void NiceToggle::Refresh() {
    from_ = position_;
    elapsed_ = 0.0f;
    sliding_ = true;
}

void NiceToggle::Teleport() {
    sliding_ = false;
    position_ = value ? 1.0f : 0.0f;
    Apply();
}

// The callback runs before the slide starts and may change `value` again; Update reads the value
// each frame, so the knob heads for the final one.
void NiceToggle::Press() {
    value = !value;
    if (pressed) pressed(value);
    Refresh();
}

void NiceToggle::OnPointerClick(const engine::PointerEventData&) {
    Press();
}

void NiceToggle::Update() {
    if (!sliding_) return;
    elapsed_ += engine::Time::unscaledDeltaTime();
    const float target = value ? 1.0f : 0.0f;
    // A zero or negative duration ends the slide on the next update and avoids dividing by zero.
    const float t = slideDuration > 0.0f ? std::clamp(elapsed_ / slideDuration, 0.0f, 1.0f) : 1.0f;
    // Fast at first, slow at the end: halfway through the time (t = 0.5) the knob has covered 0.75
    // of the way.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    position_ = from_ + (target - from_) * eased;
    if (t >= 1.0f) sliding_ = false;
    Apply();
}

void NiceToggle::Apply() {
    if (track) track->color = engine::Color::Lerp(offColor, onColor, position_);
    if (knobRect) {
        // The knob slides between its two rests, `knobInset` knob widths in from either end.
        const float inset = knobInset * knobRect->size().x;
        const float anchorX = position_;
        knobRect->SetAnchors({anchorX, 0.5f}, {anchorX, 0.5f});
        knobRect->SetPivot({0.5f, 0.5f});
        // For a knob 20 wide and an inset of 0.5 the offset runs from +10 at the left end, through
        // 0 in the middle, to -10 at the right end.
        knobRect->SetAnchoredPosition({inset * (1.0f - 2.0f * position_), 0.0f});
    }
}

void NiceToggle::Reflect(engine::TypeBuilder<NiceToggle>& t) {
    t.Field("value", &NiceToggle::value)
        .Field("track", &NiceToggle::track)
        .Field("knob", &NiceToggle::knob)
        .Field("knobRect", &NiceToggle::knobRect)
        .Field("onColor", &NiceToggle::onColor)
        .Field("offColor", &NiceToggle::offColor)
        .Field("slideDuration", &NiceToggle::slideDuration)
        .Field("knobInset", &NiceToggle::knobInset);
}

SY_REGISTER_TYPE(NiceToggle);

}  // namespace DrovaneTools::Tessel
