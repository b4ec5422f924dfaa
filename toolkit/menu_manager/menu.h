#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/data/scene_event.h"
#include "engine/scene/component.h"
#include "engine/ui/canvas_group.h"
#include "toolkit/menu_manager/body.h"
#include "toolkit/menu_manager/menu_instance_mode.h"

namespace DrovaneTools::Menus {

class MenuManager;
class MenuVisibility;
namespace Transitions {
class Transition;
}

// Callbacks are optional: an empty one means none.
using MenuCallback = std::function<void()>;

// The base of every screen: a small state machine that shows and hides the menu at once or through
// a transition, blocks touches through the manager while it animates, and runs four hooks and four
// authored event lists around each show and hide.
class Menu : public engine::Component {
public:
    enum class States { NotInit = 0, Hidden = 1, Hide = 2, Shown = 3, Show = 4 };

    struct Basics {
        EMenuInstanceMode InstanceMode = EMenuInstanceMode::Persistent;
        engine::Ref<Transitions::Transition> TransitionIn;   // empty: the manager's default
        engine::Ref<Transitions::Transition> TransitionOut;  // empty: the manager's default
        bool ShowAtStart = false;
        engine::Ref<Menus::Body> Body;                         // what transitions move, scale and fade
        engine::Ref<engine::CanvasGroup> OverrideCanvasGroup;  // faded to 0 / 1 by invisible mode
        static void Reflect(engine::TypeBuilder<Basics>& t);
    };

    struct Events {
        engine::SceneEvent OnShowStart;
        engine::SceneEvent OnShowEnd;
        engine::SceneEvent OnHideStart;
        engine::SceneEvent OnHideEnd;
        static void Reflect(engine::TypeBuilder<Events>& t);
    };

    // Mask of the manager's tags: bit i is the tag at position i; -1 is every tag.
    int Tags = 0;
    Basics basics;
    Events events;

    Menu() = default;

    // The simple class name of the concrete menu ("MenuHome").
    const std::string& ID() const;
    States State() const { return state; }
    bool IsDisplayed() const {
        return state == States::Hide || state == States::Shown || state == States::Show;
    }
    bool IsShownOrAlmost() const { return state == States::Shown || state == States::Show; }
    bool IsHiddenOrAlmost() const { return state == States::Hidden || state == States::Hide; }
    EMenuInstanceMode InstanceMode() const { return basics.InstanceMode; }

    bool InvisibleMode() const { return invisibleMode; }
    void SetInvisibleMode(bool invisible);
    bool InInvisibleList();

    // Called by the manager when it registers the menu: shows it at once or hides it.
    virtual void Initialize();

    void ShowImmediately(MenuCallback callback = {}, bool closeShownMenus = false);
    void Show();
    void Show(MenuCallback onHide);
    // Only a real bool picks this form, so a lambda always means the onHide form.
    void Show(std::same_as<bool> auto autoBlock) { ShowBlocking(autoBlock); }
    void Show(MenuCallback callback, bool closeShownMenus, Transitions::Transition* transition,
              bool autoBlock);

    void HideImmediately(MenuCallback callback = {});
    void Hide();
    void Hide(bool autoBlock);
    void Hide(MenuCallback callback, Transitions::Transition* transition, bool autoBlock);

    static void Reflect(engine::TypeBuilder<Menu>& t);

    // The manager this menu belongs to: its parent's, else the scene's; null when there is none.
    MenuManager* Manager() const;

protected:
    virtual void OnShowStart() {}
    virtual void OnShowEnd() {}
    virtual void OnHideStart() {}
    virtual void OnHideEnd() {}

    MenuVisibility* GetMenuVisibility();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class MenuManager;

    void ShowBlocking(bool autoBlock);
    void RunShowStart();
    void RunShowEnd();
    void RunHideStart();
    void RunHideEnd();
    void InvokeOnHide();
    Transitions::Transition* PickTransition(Transitions::Transition* given, bool in) const;
    // Stops the transition running for this menu; its block, if it took one, is released.
    void StopRunningTransition();
    void ShowWithTransition(MenuCallback callback, Transitions::Transition* transition, bool autoBlock);
    void HideWithTransition(MenuCallback callback, Transitions::Transition* transition, bool autoBlock);
    void UnloadIfTransient();
    // The canvas and override group (menu_ui.cpp).
    void PrepareCanvas();
    void ApplyInvisibleMode();
    void ResetAnchoredPosition();

    States state = States::NotInit;
    bool invisibleMode = false;
    engine::Ref<MenuVisibility> _menuVisibility;
    bool menuVisibilitySearched_ = false;
    MenuCallback _onHide;
    mutable std::string id_;
};

}  // namespace DrovaneTools::Menus
