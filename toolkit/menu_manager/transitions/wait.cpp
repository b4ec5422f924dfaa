/*
 * Lets a set time pass without touching the body: Play starts a routine that sleeps for duration
 * and then invokes the callback, if there is one.
 */
#include "toolkit/menu_manager/transitions/wait.h"

namespace DrovaneTools::Menus::Transitions {

engine::Routine Wait::Waiting(float duration, MenuCallback onEnd) {
    co_await engine::Wait::Seconds(duration);
    if (onEnd) onEnd();
}

void Wait::Play(Menu& menu, MenuCallback callback) {
    Run(menu, Waiting(duration, std::move(callback)));
}

SY_REGISTER_TYPE(Wait);

}  // namespace DrovaneTools::Menus::Transitions
