#pragma once

#include "engine/scene/world.h"

namespace StorageYard::Demo {

// The scene the program shows until the game provides its own: a lit yard with a few crates, a
// character with a blob shadow steered by the virtual joystick, effects played by code and a
// label inside the safe area. Built only when the world has no camera after start-up.
bool BuildDemoSceneIfEmpty(engine::World& world);

}  // namespace StorageYard::Demo
