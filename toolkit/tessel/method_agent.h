#pragma once

#include <string>
#include <vector>

#include "toolkit/tessel/agent.h"
#include "toolkit/tessel/tessel.h"

namespace DrovaneTools::Tessel {

// A button that calls a marked method, with a control for each parameter it has.
class MethodAgent : public Agent {
public:
    engine::Ref<engine::Button> executeButton;
    engine::Ref<engine::Text> descriptionText;  // the second line under the name
    std::vector<AgentValue> parametorObjects;   // the arguments, one per parameter
    std::string description;
    const engine::MethodInfo* method = nullptr;
    std::vector<engine::Ref<Agent>> parameterControls;

    using Agent::Load;  // the base load, which this one runs first
    void Load(const engine::MethodInfo& marked, engine::Component& component, const Tessel::Command& command);
    // Calls the method with the current arguments; false (logged) when it cannot.
    bool Execute();
    void Tick() override;

    static void Reflect(engine::TypeBuilder<MethodAgent>& t);
};

}  // namespace DrovaneTools::Tessel
