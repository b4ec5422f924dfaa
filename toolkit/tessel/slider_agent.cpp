/*
 * Edits a number by dragging between two bounds. The slider itself runs from 0 to 1: its listener
 * maps that position onto `range` and calls Edit, and Tick maps the current value back to a
 * position. Tick leaves the slider alone while it is held, so the two directions do not compete.
 */
#include "toolkit/tessel/slider_agent.h"

#include "engine/math/mathf.h"

#include "engine/data/object_template.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "toolkit/effects/size_animation.h"
#include "toolkit/tessel/agent.h"
#include "toolkit/tessel/input_field_agent.h"
#include "toolkit/tessel/minion.h"
#include "toolkit/tessel/nice_toggle.h"
#include "toolkit/tessel/settings.h"
#include "toolkit/tessel/tessel_gui.h"

#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace DrovaneTools::Tessel {
void SliderAgent::Load(float min, float max) {
    Agent::Load();
    range = {min, max};
    if (minText) minText->text = AgentValues::ToText(min);
    if (maxText) maxText->text = AgentValues::ToText(max);
    if (!slider) return;
    slider->minValue = 0.0f;
    slider->maxValue = 1.0f;
    slider->wholeNumbers = false;
    // Set without notifying, so resetting the slider edits nothing.
    slider->SetValueWithoutNotify(0.0f);
    slider->onValueChanged.RemoveAllListeners();
    slider->onValueChanged.AddListener({this, [this](float t) {
                                            // With bounds 10 and 20, a position of 0.25 edits 10 +
                                            // 10 * 0.25 = 12.5.
                                            Edit(range.x + (range.y - range.x) * t);
                                            // Tick skips the text during a drag, so it is
                                            // refreshed here.
                                            ShowValue();
                                        }});
}

void SliderAgent::ShowValue() {
    if (currentText) currentText->text = AgentValues::ToText(Value());
}

void SliderAgent::Tick() {
    pointed = slider && slider->isPressed();
    if (Valid() && !pointed && slider) {
        const AgentValue v = Value();
        // A value that is neither float nor int is placed as 0.
        float current = 0.0f;
        if (std::holds_alternative<float>(v))
            current = std::get<float>(v);
        else if (std::holds_alternative<int>(v))
            current = static_cast<float>(std::get<int>(v));
        // The inverse of the listener's mapping: 15 between 10 and 20 gives 0.5. Notifying here
        // would turn every tick into an edit.
        slider->SetValueWithoutNotify(engine::Mathf::InverseLerp(range.x, range.y, current));
        ShowValue();
    }
    Agent::Tick();
}

void SliderAgent::Reflect(engine::TypeBuilder<SliderAgent>& t) {
    t.Base<Agent>()
        .Field("currentText", &SliderAgent::currentText)
        .Field("minText", &SliderAgent::minText)
        .Field("maxText", &SliderAgent::maxText)
        .Field("slider", &SliderAgent::slider);
}

SY_REGISTER_TYPE(SliderAgent);

}  // namespace DrovaneTools::Tessel
