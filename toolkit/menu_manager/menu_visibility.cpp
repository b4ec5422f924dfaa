/*
 * Caches the menu found beside the component; a lookup that finds none is repeated next call.
 */
#include "toolkit/menu_manager/menu_visibility.h"

#include "toolkit/menu_manager/menu.h"

namespace DrovaneTools::Menus {

Menu* MenuVisibility::GetMenu() {
    if (!_menu) _menu = GetComponent<Menu>();
    return _menu.Get();
}

SY_REGISTER_TYPE(MenuVisibility);

}  // namespace DrovaneTools::Menus
