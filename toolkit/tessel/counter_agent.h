#pragma once

#include "toolkit/tessel/agent.h"

namespace DrovaneTools::Tessel {

// A float or int stepped down and up by buttons. An int moves by the step rounded to the nearest int.
class CounterAgent : public Agent {
public:
    engine::Ref<engine::Button> backwardButton;
    engine::Ref<engine::Button> forwardButton;
    engine::Ref<engine::Text> backwardText;
    engine::Ref<engine::Text> forwardText;
    engine::Ref<engine::Text> currentText;
    float step = 0.0f;

    using Agent::Load;  // the base load, which this one runs first
    void Load(float newStep);
    void Backward() { Move(-1); }
    void Forward() { Move(1); }
    void Tick() override;

    static void Reflect(engine::TypeBuilder<CounterAgent>& t);

private:
    void Move(int direction);
    void ShowValue();
};

}  // namespace DrovaneTools::Tessel
