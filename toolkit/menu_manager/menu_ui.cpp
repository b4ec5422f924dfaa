// The parts of the menu framework that touch the UI: the blocker's canvas, the menu's canvas and
// its override group.
#include "toolkit/menu_manager/menu.h"
#include "toolkit/menu_manager/menu_manager.h"

namespace DrovaneTools::Menus {

void MenuManager::CreateBlocker() {
    engine::SceneObject* object = world().CreateObject("Blocker", transform());
    object->SetActive(false);
    blocker = object;
}

void Menu::PrepareCanvas() {}

void Menu::ApplyInvisibleMode() {}

void Menu::ResetAnchoredPosition() {}

}  // namespace DrovaneTools::Menus
