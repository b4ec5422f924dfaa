#pragma once

#include "engine/scene/world.h"

namespace DrovaneTools {

// What must exist before the first scene loads: the singleton data assets, the auto-created
// singletons, then the SDK root (its analytics sends the install and session reports). Runs once
// per World.
void RunStartup(engine::World& world);

}  // namespace DrovaneTools
