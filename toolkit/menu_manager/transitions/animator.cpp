/*
 * Plays a menu transition by setting one parameter on an animation controller found in the menu's
 * hierarchy, then running a timed wait that carries the callback. The parameter type decides which
 * of the value fields is used; the others are ignored.
 */
#include "toolkit/menu_manager/transitions/animator.h"

#include "engine/anim/animation_controller.h"
#include "toolkit/menu_manager/transitions/wait.h"

namespace DrovaneTools::Menus::Transitions {

void Animator::Reflect(engine::TypeBuilder<Animator>& t) {
    t.Base<Transition>()
        .Field("duration", &Animator::duration)
        .Field("parameterType", &Animator::parameterType)
        .Field("parameterName", &Animator::parameterName)
        .Field("parameterValueFloat", &Animator::parameterValueFloat)
        .Field("parameterValueInt", &Animator::parameterValueInt)
        .Field("parameterValueBool", &Animator::parameterValueBool);
}

void Animator::Play(Menu& menu, MenuCallback callback) {
    // Without a controller nothing is set, but the wait below still runs, so the callback does not
    // depend on finding one.
    if (auto* controller = menu.GetComponentInChildren<engine::AnimationController>(false)) {
        switch (parameterType) {
            case ParameterTypes::Float:
                controller->SetFloat(parameterName, parameterValueFloat);
                break;
            case ParameterTypes::Int:
                controller->SetInteger(parameterName, parameterValueInt);
                break;
            case ParameterTypes::Bool:
                controller->SetBool(parameterName, parameterValueBool);
                break;
            case ParameterTypes::Trigger:
                // A trigger is set by name alone and uses no value field.
                controller->SetTrigger(parameterName);
                break;
        }
    }
    // The wait knows only duration, not the clip: with 0.25 and a 0.4 second animation, it ends
    // before the animation does.
    Run(menu, Wait::Waiting(duration, std::move(callback)));
}

SY_REGISTER_TYPE(Animator);

}  // namespace DrovaneTools::Menus::Transitions
