#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/data/object_template.h"
#include "engine/data/reflection.h"
#include "engine/routine/routine.h"
#include "toolkit/core/design_patterns/singleton.h"
#include "toolkit/menu_manager/menu.h"
#include "toolkit/menu_manager/menu_instance_mode.h"

namespace DrovaneTools::Menus {

namespace Transitions {
class Transition;
}

// Owns every menu: the templates menus are created from, the live menus by ID, the queries over
// them, the input blocker shown while menus animate, and the transition routines of the menus.
// Its menus are child objects; persistent ones placed in the scene are registered at start.
class MenuManager : public Singleton<MenuManager> {
public:
    using EMenuInstanceMode = Menus::EMenuInstanceMode;
    struct NewMenuSettings;  // authoring defaults, toolkit/menu_manager/new_menu_settings.h

    static constexpr SingletonAttribute kSingletonAttribute{
        KeepAcrossScenesMode::Enable, MultipleInstanceMode::Replace, AutoCreateMode::Disable,
        DestroyMode::WholeObject};
    static inline const std::vector<std::string> DefaultMenusTags{"Default"};

    // --- authored ----------------------------------------------------------------------------------
    bool _persistent = true;  // false: the manager goes with the active scene
    std::vector<engine::Ref<engine::ObjectTemplate>> _menusTemplates;
    std::vector<std::string> _menusTags;  // position i is bit i of Menu::Tags
    engine::Ref<Transitions::Transition> _defaultTransitionIn;
    engine::Ref<Transitions::Transition> _defaultTransitionOut;

    std::function<void(Menu&)> OnMenuEnabled;
    std::function<void(Menu&)> OnMenuDisabled;

    // --- queries -----------------------------------------------------------------------------------
    // On the macOS editor and on iOS every "/" becomes "\"; elsewhere the path is unchanged.
    static std::string CheckPathForPlatform(std::string path);

    const std::vector<std::string>& MenusTags() const;
    Transitions::Transition* DefaultTransitionIn() const { return _defaultTransitionIn.Get(); }
    Transitions::Transition* DefaultTransitionOut() const { return _defaultTransitionOut.Get(); }
    const std::map<std::string, engine::Ref<Menu>>& Menus() const { return menusInDictionnary; }
    const std::vector<engine::Ref<Menu>>& MenusAsList() const { return menusInList; }
    bool IsBlocked() const { return block > 0; }
    int BlockCount() const { return block; }
    engine::SceneObject* Blocker() const { return blocker.Get(); }

    bool InvisibleMode() const { return _invisibleMode; }
    void SetInvisibleMode(bool invisible);

    std::vector<Menu*> DisplayedMenus() const;
    std::vector<Menu*> ShownOrAlmostMenus() const;
    std::vector<Menu*> HiddenOrAlmostMenus() const;

    // --- menus ---------------------------------------------------------------------------------------
    void MenuWasEnabled(Menu& menu);
    void MenuWasDisabled(Menu& menu);

    // The live menu with that ID, else a new one from its template; null (logged) when there is none.
    Menu* LoadMenu(std::string_view name);
    Menu* GetMenu(std::string_view name) { return LoadMenu(name); }
    // The first live menu that is a T, else CreateManagedMenu<T>().
    template <class T>
    T* GetMenu();
    // A new T from its template unless a menu with T's ID is live (then that one, if it is a T).
    template <class T>
    T* CreateManagedMenu();

    void UnloadMenu(Menu* menu);
    void UnloadAllManagedMenus();

    std::vector<Menu*> MenusWithTag(std::string_view tag) const;
    std::vector<Menu*> MenusWithTag(const std::vector<std::string>& tags) const;

    void HideAllMenusImmediately();
    // Hides every shown or showing menu with its transition; the callback runs once, after all.
    void HideAllMenus(MenuCallback callback = {});

    // --- input blocker -------------------------------------------------------------------------------
    void Block();
    void Unblock(bool force = false);

    // --- transition routines: one per menu ---------------------------------------------------------
    void PlayTransition(Menu& menu, engine::Routine routine);
    void StopTransition(Menu& menu);
    bool IsTransitionRunning(const Menu& menu) const;

    // The ID of a menu class: the text after the last '.' of its full name.
    template <class T>
    static std::string MenuIdOf() {
        return SimpleName(engine::TypeName<T>());
    }
    static std::string SimpleName(std::string_view fullName);

    static void Reflect(engine::TypeBuilder<MenuManager>& t);

protected:
    bool isBlocked() const { return IsBlocked(); }
    void OnCreate() override;
    void OnDestroy() override;

private:
    friend class Menu;

    void RegisterMenu(Menu& menu);
    engine::ObjectTemplate* GetMenuTemplate(std::string_view name) const;
    int GetTagIndex(std::string_view tag) const;
    Menu* FindLive(std::string_view name) const;
    // Instantiates the template under the manager, names it and registers its menu; null when the
    // template's root carries no menu.
    Menu* InstantiateMenu(const engine::ObjectTemplate& menuTemplate, std::string_view name);
    std::vector<Menu*> Collect(bool (*keep)(const Menu&)) const;
    void CreateBlocker();
    void ForgetMenu(Menu& menu);

    std::map<std::string, engine::Ref<engine::ObjectTemplate>, std::less<>> _menusTemplatesDictionary;
    std::map<std::string, engine::Ref<Menu>> menusInDictionnary;
    std::vector<engine::Ref<Menu>> menusInList;
    engine::Ref<engine::SceneObject> blocker;
    int block = 0;
    bool _invisibleMode = false;

    struct Transitioner {
        engine::RoutineHandle handle;
        uint64_t serial = 0;
    };
    std::unordered_map<uint64_t, Transitioner> _transitioners;  // by the menu's instance id
    uint64_t transitionSerial_ = 0;
};

template <class T>
T* MenuManager::CreateManagedMenu() {
    static_assert(std::is_base_of_v<Menu, T>, "menus derive from Menu");
    const std::string name = MenuIdOf<T>();
    if (Menu* live = FindLive(name)) {
        if (live->InstanceMode() != EMenuInstanceMode::Persistent)
            engine::Log::Message("Did not create " + name + " as it was already instantiated!", this);
        return dynamic_cast<T*>(live);
    }
    if (engine::ObjectTemplate* menuTemplate = GetMenuTemplate(name))
        return dynamic_cast<T*>(InstantiateMenu(*menuTemplate, name));
    engine::Log::Error("Unable to find template for menu " + name + "!", this);
    return nullptr;
}

template <class T>
T* MenuManager::GetMenu() {
    for (const engine::Ref<Menu>& menu : menusInList)
        if (T* typed = dynamic_cast<T*>(menu.Get())) return typed;
    return CreateManagedMenu<T>();
}

}  // namespace DrovaneTools::Menus
