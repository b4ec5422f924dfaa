/*
 * Gives access to one home menu, made through the menu manager when none exists yet, and plays
 * moveFtueHide at the first check that finds the pointer down.
 */
#include "game/menus/menu_home.h"

#include "engine/input/input.h"
#include "toolkit/menu_manager/menu_manager.h"

namespace StorageYard::Menus {

void MenuHome::Reflect(engine::TypeBuilder<MenuHome>& t) {
    t.Base<DrovaneTools::Menus::Menu>().Field("moveFtueHide", &MenuHome::moveFtueHide);
}

MenuHome* MenuHome::Instance() {
    using DrovaneTools::Menus::MenuManager;
    if (m_instance) return m_instance.Get();
    MenuManager* manager = MenuManager::Instance();
    if (!manager) return nullptr;
    m_instance = manager->CreateManagedMenu<MenuHome>();
    return m_instance.Get();
}

void MenuHome::OnCreate() {
    m_instance = this;
}

void MenuHome::CheckHideMoveFTUE() {
    if (moveFtueHidden || !engine::Input::primaryPointer().down) return;
    // Set even when there is no animation to play, so later checks return at once.
    moveFtueHidden = true;
    if (moveFtueHide) moveFtueHide->Play(true, true);
}

SY_REGISTER_TYPE(MenuHome);

}  // namespace StorageYard::Menus
