#include "toolkit/menu_manager/transitions/transition.h"

#include "toolkit/menu_manager/menu_manager.h"

namespace DrovaneTools::Menus::Transitions {

void Transition::Run(Menu& menu, engine::Routine routine) {
    if (MenuManager* manager = menu.Manager())
        manager->PlayTransition(menu, std::move(routine));
    else
        menu.StartRoutine(std::move(routine));
}

void Transition::Stop(Menu& menu) {
    if (MenuManager* manager = menu.Manager()) manager->StopTransition(menu);
}

SY_REGISTER_TYPE(Transition);

}  // namespace DrovaneTools::Menus::Transitions
