#pragma once

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/scene/component.h"

namespace DrovaneTools::Menus {

class Menu;

// Placed beside a Menu: the menu follows the manager's invisible mode.
class MenuVisibility : public engine::Component {
public:
    bool InInvisibleList = false;

    // The menu on the same object, looked up on first use.
    Menu* GetMenu();

    static void Reflect(engine::TypeBuilder<MenuVisibility>& t) {
        t.Field("InInvisibleList", &MenuVisibility::InInvisibleList);
    }

private:
    engine::Ref<Menu> _menu;
};

}  // namespace DrovaneTools::Menus
