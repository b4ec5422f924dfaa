#pragma once

#include "engine/math/vector2.h"
#include "toolkit/tessel/agent.h"

namespace engine {
class Slider;
}

namespace DrovaneTools::Tessel {

// A float or int between two bounds. The slider edits a float; an int field receives it rounded.
class SliderAgent : public Agent {
public:
    engine::Ref<engine::Text> currentText;
    engine::Ref<engine::Text> minText;
    engine::Ref<engine::Text> maxText;
    engine::Ref<engine::Slider> slider;
    engine::Vector2 range;  // x min, y max
    bool pointed = false;   // the slider is held

    using Agent::Load;  // the base load, which this one runs first
    void Load(float min, float max);
    void Tick() override;

    static void Reflect(engine::TypeBuilder<SliderAgent>& t);

private:
    void ShowValue();
};

}  // namespace DrovaneTools::Tessel
