#pragma once

#include "engine/data/reflection.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/scene/component.h"

namespace DrovaneTools::Examples {

// A coloured box or ball that level scenes and templates are authored from; it makes its mesh when
// it comes alive, so a level's look lives in its data.
class LevelExampleBlock : public engine::Component {
public:
    engine::Vector3 size = engine::Vector3::one;
    engine::Color color = engine::Color::white;
    bool round = false;

    static void Reflect(engine::TypeBuilder<LevelExampleBlock>& t) {
        t.Field("size", &LevelExampleBlock::size).Field("color", &LevelExampleBlock::color).Field("round", &LevelExampleBlock::round);
    }

protected:
    void OnCreate() override;
};

}  // namespace DrovaneTools::Examples
