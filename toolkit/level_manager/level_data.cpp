/*
 * Registers the abstract level data type; derived types supply Load and Unload.
 */
#include "toolkit/level_manager/level_data.h"

#include "toolkit/level_manager/level.h"

SY_REGISTER_TYPE(DrovaneTools::Levels::LevelData);
