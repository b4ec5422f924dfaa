/*
 * Registers the SceneLevel component type with the engine's reflection system.
 */
#include "toolkit/level_manager/scene_level.h"

SY_REGISTER_TYPE(DrovaneTools::Levels::SceneLevel);
