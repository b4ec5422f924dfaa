/*
 * Only registers the scene level type; its methods are inline in the header.
 */
#include "examples/level_manager/level_example_scene_level.h"

SY_REGISTER_TYPE(DrovaneTools::Examples::LevelExampleSceneLevel);
