#pragma once

#include <string>

#include "toolkit/tessel/agent.h"

namespace engine {
class InputField;
}

namespace DrovaneTools::Tessel {

// An int, float or string typed into a text field. Text that does not parse as the value's
// type changes nothing.
class InputFieldAgent : public Agent {
public:
    engine::Ref<engine::InputField> input;
    bool selected = false;
    AgentValue link;  // the value read at load; its type decides how text is parsed

    void Load() override;
    void Tick() override;
    void InputEdit(const std::string& text);
    void Select() { selected = true; }
    void Deselect() { selected = false; }

    static void Reflect(engine::TypeBuilder<InputFieldAgent>& t);
};

}  // namespace DrovaneTools::Tessel
