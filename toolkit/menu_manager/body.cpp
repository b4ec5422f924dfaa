/*
 * Registers the Body component type with the engine's reflection system.
 */
#include "toolkit/menu_manager/body.h"

namespace DrovaneTools::Menus {

SY_REGISTER_TYPE(Body);

}  // namespace DrovaneTools::Menus
