#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/scene/component.h"

namespace DrovaneTools::Levels {

class LevelData;

// The root of a loaded level; its data set it up when the load finished.
class Level : public engine::Component {
public:
    engine::Ref<DrovaneTools::Levels::LevelData> LevelData;
    // A scene level's root objects; what SetActive turns on and off.
    std::vector<engine::Ref<engine::SceneObject>> RootObjects;
    bool IsActivated = true;

    void SetActive(bool value);

    static void Reflect(engine::TypeBuilder<Level>&) {}

protected:
    Level() = default;
};

}  // namespace DrovaneTools::Levels
