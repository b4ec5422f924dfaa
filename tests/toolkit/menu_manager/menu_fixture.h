#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/world.h"
#include "toolkit/menu_manager/menu.h"
#include "toolkit/menu_manager/menu_manager.h"
#include "toolkit/menu_manager/transitions/transition.h"
#include "toolkit/menu_manager/transitions/wait.h"

namespace MenuTests {

using DrovaneTools::Menus::EMenuInstanceMode;
using DrovaneTools::Menus::Menu;
using DrovaneTools::Menus::MenuManager;
using States = DrovaneTools::Menus::Menu::States;

// Records every hook, event list and callback with the object's active flag and the block count at
// that moment, so tests can read the order of a whole show or hide.
class ProbeMenu : public Menu {
public:
    std::vector<std::string>* log = nullptr;

    void Note(const std::string& what, bool withState) {
        if (!log) return;
        if (!withState) {
            log->push_back(what);
            return;
        }
        MenuManager* manager = Manager();
        log->push_back(what + (sceneObject()->activeSelf() ? " on " : " off ") +
                       std::to_string(manager ? manager->BlockCount() : -1));
    }
    void Listen() {
        events.OnShowStart.AddListener([this] { Note("ev:OnShowStart", false); });
        events.OnShowEnd.AddListener([this] { Note("ev:OnShowEnd", false); });
        events.OnHideStart.AddListener([this] { Note("ev:OnHideStart", false); });
        events.OnHideEnd.AddListener([this] { Note("ev:OnHideEnd", false); });
    }
    DrovaneTools::Menus::MenuCallback Callback(std::string name = "callback") {
        return [this, name] { Note(name, true); };
    }
    static void Reflect(engine::TypeBuilder<ProbeMenu>& t) { t.Base<Menu>(); }

protected:
    void OnShowStart() override { Note("OnShowStart", true); }
    void OnShowEnd() override { Note("OnShowEnd", true); }
    void OnHideStart() override { Note("OnHideStart", true); }
    void OnHideEnd() override { Note("OnHideEnd", true); }
};

class SecondProbe : public ProbeMenu {
public:
    static void Reflect(engine::TypeBuilder<SecondProbe>& t) { t.Base<ProbeMenu>(); }
};
class ThirdProbe : public ProbeMenu {
public:
    static void Reflect(engine::TypeBuilder<ThirdProbe>& t) { t.Base<ProbeMenu>(); }
};
class OtherMenu : public Menu {
public:
    static void Reflect(engine::TypeBuilder<OtherMenu>& t) { t.Base<Menu>(); }
};

// A transition that ends in its first step, inside Play.
class InstantTransition : public DrovaneTools::Menus::Transitions::Transition {
public:
    int plays = 0;
    void Play(Menu& menu, DrovaneTools::Menus::MenuCallback callback) override {
        ++plays;
        Run(menu, Ending(std::move(callback)));
    }
    void SetToFrom(Menu& menu) override { Stop(menu); }
    void SetToTo(Menu& menu) override { Stop(menu); }

private:
    static engine::Routine Ending(DrovaneTools::Menus::MenuCallback callback) {
        if (callback) callback();
        co_return;
    }
};

inline std::unique_ptr<DrovaneTools::Menus::Transitions::Wait> MakeWait(float seconds) {
    auto wait = std::make_unique<DrovaneTools::Menus::Transitions::Wait>();
    wait->duration = seconds;
    return wait;
}

// A manager with menus placed under it before it starts, as a scene would have them.
struct MenuScene {
    engine::World world;
    MenuManager* manager = nullptr;
    engine::SceneObject* root = nullptr;

    MenuScene() { root = world.CreateObject("Menus"); }
    // Adds the manager; menus added before this are the scene's own menus.
    // configure sets the authored fields before the manager's start-up runs.
    MenuManager* Start(const std::function<void(MenuManager&)>& configure = {}) {
        engine::World::ConstructionScope scope(world);
        manager = root->AddComponent<MenuManager>();
        if (configure) configure(*manager);
        return manager;
    }
    template <class T = ProbeMenu>
    T* AddMenu(const std::string& name, bool showAtStart = false,
               EMenuInstanceMode mode = EMenuInstanceMode::Persistent) {
        engine::SceneObject* object = world.CreateObject(name, root->transform());
        T* menu = object->AddComponent<T>();
        menu->basics.ShowAtStart = showAtStart;
        menu->basics.InstanceMode = mode;
        return menu;
    }
    void Frames(int count, float dt = 0.05f) {
        for (int i = 0; i < count; ++i)
            world.Tick(dt);
    }
};

}  // namespace MenuTests
