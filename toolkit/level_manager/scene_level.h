/*
 * A Level without additions, whose type marks the level inside a scene.
 */
#pragma once

#include "toolkit/level_manager/level.h"

namespace DrovaneTools::Levels {

class SceneLevel : public Level {
public:
    static void Reflect(engine::TypeBuilder<SceneLevel>& t) { t.Base<Level>(); }
};

}  // namespace DrovaneTools::Levels
