/*
 * Only registers the template level type; its methods are inline in the header.
 */
#include "examples/level_manager/level_example_template_level.h"

SY_REGISTER_TYPE(DrovaneTools::Examples::LevelExampleTemplateLevel);
