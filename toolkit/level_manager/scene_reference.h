#pragma once

#include <string>

#include "engine/data/reflection.h"

namespace DrovaneTools::Levels {

// Which scene a scene level loads: its name under the assets folder's scenes.
struct SceneReference {
    std::string sceneName;

    static void Reflect(engine::TypeBuilder<SceneReference>& t) { t.Field("sceneName", &SceneReference::sceneName); }
};

}  // namespace DrovaneTools::Levels
