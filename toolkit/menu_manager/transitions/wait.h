#pragma once

#include "toolkit/menu_manager/transitions/transition.h"

namespace DrovaneTools::Menus::Transitions {

// Waits, in scaled time, and then ends; for menus whose look changes elsewhere.
class Wait : public Transition {
public:
    float duration = 0.25f;

    void Play(Menu& menu, MenuCallback callback) override;
    void SetToFrom(Menu& menu) override { Stop(menu); }
    void SetToTo(Menu& menu) override { Stop(menu); }

    static engine::Routine Waiting(float duration, MenuCallback onEnd);

    static void Reflect(engine::TypeBuilder<Wait>& t) {
        t.Base<Transition>().Field("duration", &Wait::duration);
    }
};

}  // namespace DrovaneTools::Menus::Transitions
