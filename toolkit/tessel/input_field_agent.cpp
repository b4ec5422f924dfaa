/*
 * Edits an int, float or string as typed text. Load remembers the value in `link`, whose type
 * later decides how InputEdit parses each change of the text. Tick follows the field's focus and
 * writes the current value back into the field only while nobody is typing.
 */
#include "toolkit/tessel/input_field_agent.h"

#include "engine/data/object_template.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "toolkit/effects/size_animation.h"
#include "toolkit/tessel/agent.h"
#include "toolkit/tessel/minion.h"
#include "toolkit/tessel/nice_toggle.h"
#include "toolkit/tessel/settings.h"
#include "toolkit/tessel/tessel_gui.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>

#include "engine/ui/input_field.h"

namespace DrovaneTools::Tessel {
namespace {

// Strips spaces and tabs only. The result is a view into the caller's text and must not outlive
// it.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// std::from_chars does not accept a leading plus, so it is removed first. The whole text must be
// consumed: "12" parses, while "12a" and numbers too large for an int fail. Use `out` only on
// true, as "12a" still stores 12 in it.
bool ParseInt(std::string_view text, int& out) {
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// std::strtof needs a terminated string, hence the copy. It sets errno on a range error but never
// clears it, so errno is zeroed first; "1e50" is then rejected and `out` left alone.
bool ParseFloat(std::string_view text, float& out) {
    const std::string s(Trimmed(text));
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const float v = std::strtof(s.c_str(), &end);
    if (end != s.c_str() + s.size() || errno == ERANGE) return false;
    out = v;
    return true;
}

}  // namespace

void InputFieldAgent::Load() {
    Agent::Load();
    link = Value();
    if (!input) return;
    input->onValueChanged.RemoveAllListeners();
    input->onValueChanged.AddListener({this, [this](std::string text) { InputEdit(text); }});
    input->SetTextWithoutNotify(AgentValues::ToText(Value()));
}

void InputFieldAgent::Tick() {
    // The field's focus is the selection: while typed in, the text is the person's, not the value's.
    if (input) {
        // Focus is settled before the text is refreshed, so the first focused tick does not
        // overwrite typing. On losing focus the same tick restores the value: "12x" in an int
        // field goes back to 12.
        if (input->isFocused() && !selected) Select();
        if (!input->isFocused() && selected) Deselect();
        if (!selected) input->SetTextWithoutNotify(AgentValues::ToText(Value()));
    }
    Agent::Tick();
}

void InputFieldAgent::InputEdit(const std::string& text) {
    if (std::holds_alternative<int>(link)) {
        int v = 0;
        if (ParseInt(text, v)) Edit(v);
    } else if (std::holds_alternative<float>(link)) {
        float v = 0.0f;
        if (ParseFloat(text, v)) Edit(v);
    } else if (std::holds_alternative<std::string>(link)) {
        Edit(text);
    }
}

void InputFieldAgent::Reflect(engine::TypeBuilder<InputFieldAgent>& t) {
    t.Base<Agent>().Field("input", &InputFieldAgent::input);
}

SY_REGISTER_TYPE(InputFieldAgent);

}  // namespace DrovaneTools::Tessel
