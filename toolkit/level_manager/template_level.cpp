/*
 * Registers the TemplateLevel component type with the engine's reflection system.
 */
#include "toolkit/level_manager/template_level.h"

SY_REGISTER_TYPE(DrovaneTools::Levels::TemplateLevel);
