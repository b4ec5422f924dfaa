#pragma once

#include "engine/anim/animation_curve.h"
#include "engine/data/asset.h"
#include "engine/data/reflection.h"
#include "engine/routine/routine.h"
#include "toolkit/menu_manager/menu.h"

namespace DrovaneTools::Menus::Transitions {

// A reusable animation of a menu in or out. Holds no per-menu state, so one asset serves many menus;
// the running animation is the menu manager's routine for that menu.
class Transition : public engine::Asset {
public:
    // Animates the menu and calls callback once the animation has ended (never when it is cut short).
    virtual void Play(Menu& menu, MenuCallback callback) = 0;
    // Stop the menu's running transition and put it in this transition's start / end pose.
    virtual void SetToFrom(Menu& menu) = 0;
    virtual void SetToTo(Menu& menu) = 0;

    static void Reflect(engine::TypeBuilder<Transition>&) {}

protected:
    // Runs the routine as the menu's one transition routine (on the manager); its first step runs
    // now. Without a manager the menu runs it itself.
    static void Run(Menu& menu, engine::Routine routine);
    // Stops the menu's running transition.
    static void Stop(Menu& menu);
    // The menu's body; null, with an error naming the menu and this transition, when it has none.
    Body* RequireBody(Menu& menu) const;
};

// A normalised time through an easing curve; an empty curve leaves it unchanged.
inline float Ease(const engine::AnimationCurve& curve, float t) {
    return curve.empty() ? t : curve.Evaluate(t);
}

}  // namespace DrovaneTools::Menus::Transitions
