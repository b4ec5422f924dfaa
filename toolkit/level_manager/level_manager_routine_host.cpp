/*
 * Registers the routine host's type, which has no reflected fields.
 */
#include "toolkit/level_manager/level_manager_routine_host.h"

#include "engine/data/reflection.h"

SY_REGISTER_TYPE(DrovaneTools::Levels::LevelManagerRoutineHost);
