#pragma once

#include <string>

#include "toolkit/menu_manager/transitions/transition.h"

namespace DrovaneTools::Menus::Transitions {

// Sets one parameter of the menu's animation controller (which plays the authored animation) and
// waits, in scaled time, for it to finish.
class Animator : public Transition {
public:
    enum class ParameterTypes { Float = 0, Int = 1, Bool = 2, Trigger = 3 };

    float duration = 0.25f;
    ParameterTypes parameterType = ParameterTypes::Trigger;
    std::string parameterName;
    float parameterValueFloat = 0.0f;
    int parameterValueInt = 0;
    bool parameterValueBool = true;

    void Play(Menu& menu, MenuCallback callback) override;
    void SetToFrom(Menu& menu) override { Stop(menu); }
    void SetToTo(Menu& menu) override { Stop(menu); }

    static void Reflect(engine::TypeBuilder<Animator>& t);

    friend void ReflectEnum(engine::EnumBuilder<ParameterTypes>& e) {
        e.Value("Float", ParameterTypes::Float)
            .Value("Int", ParameterTypes::Int)
            .Value("Bool", ParameterTypes::Bool)
            .Value("Trigger", ParameterTypes::Trigger);
    }
};

}  // namespace DrovaneTools::Menus::Transitions
