/*
 * Steps a float or int up and down with two buttons. Load labels the buttons with the step and
 * points both at Move, which reads the current value, adds or subtracts the step and hands the
 * result to Edit. The shown text is refreshed after a move, and again on every tick with a live
 * target, so a change made elsewhere appears too.
 */
#include "toolkit/tessel/counter_agent.h"

#include "engine/data/object_template.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "toolkit/effects/size_animation.h"
#include "toolkit/tessel/agent.h"
#include "toolkit/tessel/input_field_agent.h"
#include "toolkit/tessel/minion.h"
#include "toolkit/tessel/nice_toggle.h"
#include "toolkit/tessel/settings.h"
#include "toolkit/tessel/tessel_gui.h"

#include <cmath>
#include <cstdint>

#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace DrovaneTools::Tessel {

void CounterAgent::Load(float newStep) {
    Agent::Load();
    step = newStep;
    if (backwardText) backwardText->text = "-" + AgentValues::ToText(step);
    if (forwardText) forwardText->text = "+" + AgentValues::ToText(step);
    if (backwardButton) {
        // Listeners are cleared first because a second Load would otherwise leave two of them, and
        // one press would move two steps.
        backwardButton->onClick.RemoveAllListeners();
        backwardButton->onClick.AddListener({this, [this] { Backward(); }});
    }
    if (forwardButton) {
        forwardButton->onClick.RemoveAllListeners();
        forwardButton->onClick.AddListener({this, [this] { Forward(); }});
    }
}

void CounterAgent::Move(int direction) {
    const AgentValue v = Value();
    if (std::holds_alternative<float>(v)) {
        Edit(std::get<float>(v) + static_cast<float>(direction) * step);
    } else if (std::holds_alternative<int>(v)) {
        // Half steps round away from zero, so a step of 0.5 still moves an int.
        const int64_t whole = std::llround(step);
        // The sum is taken in 64 bits so it cannot overflow before the range check. At 2147483647
        // a step of 1 gives 2147483648, which is out of range, so the press is ignored rather than
        // wrapped.
        const int64_t next = static_cast<int64_t>(std::get<int>(v)) + direction * whole;
        if (next < INT32_MIN || next > INT32_MAX) return;
        Edit(static_cast<int>(next));
    } else {
        return;
    }
    ShowValue();
}

void CounterAgent::ShowValue() {
    if (currentText) currentText->text = AgentValues::ToText(Value());
}

// Without a live target the text keeps what Move last showed.
void CounterAgent::Tick() {
    if (Valid()) ShowValue();
    Agent::Tick();
}

void CounterAgent::Reflect(engine::TypeBuilder<CounterAgent>& t) {
    t.Base<Agent>()
        .Field("backwardButton", &CounterAgent::backwardButton)
        .Field("forwardButton", &CounterAgent::forwardButton)
        .Field("backwardText", &CounterAgent::backwardText)
        .Field("forwardText", &CounterAgent::forwardText)
        .Field("currentText", &CounterAgent::currentText);
}

SY_REGISTER_TYPE(CounterAgent);

}  // namespace DrovaneTools::Tessel
