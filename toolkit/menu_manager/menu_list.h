#pragma once

#include "engine/core/ref.h"
#include "engine/data/reflection.h"

namespace DrovaneTools::Menus {

class BankMenu;

// Menus that other modules reach by their role rather than by a lookup of their class.
struct MenuList {
    engine::Ref<Menus::BankMenu> bankMenu;

    Menus::BankMenu* BankMenu() const { return bankMenu.Get(); }

    static void Reflect(engine::TypeBuilder<MenuList>& t) { t.Field("bankMenu", &MenuList::bankMenu); }
};

}  // namespace DrovaneTools::Menus
