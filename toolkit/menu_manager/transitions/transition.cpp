#include "toolkit/menu_manager/transitions/transition.h"

#include "engine/core/log.h"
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

Body* Transition::RequireBody(Menu& menu) const {
    if (Body* body = menu.basics.Body.Get()) return body;
    // Still timed, so the menu finishes its show or hide; there is just nothing to animate.
    engine::Log::Error("Menu " + menu.ID() + " has no Body for transition " + GetName(), &menu);
    return nullptr;
}

SY_REGISTER_TYPE(Transition);

}  // namespace DrovaneTools::Menus::Transitions
