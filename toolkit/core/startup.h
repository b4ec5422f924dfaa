#pragma once

#include "engine/scene/world.h"

namespace DrovaneTools {

// What must exist before the first scene loads: the singleton data assets, then the auto-created
// singletons. Runs once per World.
void RunStartup(engine::World& world);

}  // namespace DrovaneTools
