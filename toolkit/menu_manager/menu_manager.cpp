/*
 * Creates, finds, hides and unloads menus, counts the holds on the touch blocker and runs the
 * menus' transitions. OnCreate indexes the templates by menu ID, then registers the persistent
 * menus already below the manager. LoadMenu returns a live menu or instantiates its template, and
 * RegisterMenu enters it in the dictionary, for lookups by ID, and in the list, for walks over the
 * menus, before initializing it. ForgetMenu takes it out of both. PlayTransition and
 * StopTransition keep one entry per menu in _transitioners, keyed by instance ID.
 */
#include "toolkit/menu_manager/menu_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/data/reflection_json.h"
#include "toolkit/menu_manager/masks_utility.h"
#include "toolkit/menu_manager/menu_tags.h"
#include "toolkit/menu_manager/transitions/transition.h"

namespace DrovaneTools::Menus {

namespace {

// The ID of the menu on a template's root, read from its data without instantiating it; empty when
// the root carries no menu.
std::string TemplateMenuId(const engine::ObjectTemplate& menuTemplate, int depth = 0) {
    // A root without a menu component of its own is followed into the template it is an instance
    // of, through at most eight steps, so templates that refer to each other cannot recurse
    // forever.
    const engine::Json& root = menuTemplate.data();
    if (!root.is_object()) return {};
    const engine::TypeInfo& menuType = engine::TypeOf<Menu>();
    if (auto it = root.find("components"); it != root.end() && it->is_array())
        for (const engine::Json& component : *it) {
            if (!component.is_object() || !component.contains("type") || !component["type"].is_string())
                continue;
            const engine::TypeInfo* type = engine::TypeRegistry::Find(component["type"].get<std::string>());
            // The key must equal what Menu::ID() returns for the live menu, so the registered name
            // is cut down to the class name as well.
            if (type && type->IsA(menuType)) return MenuManager::SimpleName(type->name());
        }
    // A root that is itself an instance of another template.
    if (auto it = root.find("template"); it != root.end() && it->is_string() && depth < 8)
        if (engine::ObjectTemplate* inner = engine::Assets::LoadTemplate(it->get<std::string>()))
            return TemplateMenuId(*inner, depth + 1);
    return {};
}

}  // namespace

void MenuManager::Reflect(engine::TypeBuilder<MenuManager>& t) {
    t.Field("_persistent", &MenuManager::_persistent)
        .Field("_menusTemplates", &MenuManager::_menusTemplates)
        .Field("_menusTags", &MenuManager::_menusTags)
        .Field("_defaultTransitionIn", &MenuManager::_defaultTransitionIn)
        .Field("_defaultTransitionOut", &MenuManager::_defaultTransitionOut);
}

// Keeps what follows the last dot: "A.B.MenuHome" gives "MenuHome". A name without a dot comes
// back whole.
std::string MenuManager::SimpleName(std::string_view fullName) {
    const size_t dot = fullName.rfind('.');
    return std::string(dot == std::string_view::npos ? fullName : fullName.substr(dot + 1));
}

std::string MenuManager::CheckPathForPlatform(std::string path) {
#if defined(__APPLE__)
    std::replace(path.begin(), path.end(), '/', '\\');
#endif
    return path;
}

// --- start-up ------------------------------------------------------------------------------------

void MenuManager::OnCreate() {
    Singleton<MenuManager>::OnCreate();

    for (const engine::Ref<engine::ObjectTemplate>& menuTemplate : _menusTemplates) {
        if (!menuTemplate) continue;
        const std::string id = TemplateMenuId(*menuTemplate);
        if (id.empty()) continue;
        if (_menusTemplatesDictionary.contains(id)) {
            engine::Log::Error(
                "Two menu templates have the ID " + id + "; " + menuTemplate->GetName() + " is ignored",
                this);
            continue;
        }
        _menusTemplatesDictionary.emplace(id, menuTemplate);
    }

    for (Menu* menu : sceneObject()->GetComponentsInChildren<Menu>(true)) {
        // Transient and managed menus placed below the manager are removed instead of registered;
        // LoadMenu creates them from their templates on demand.
        if (menu->InstanceMode() != EMenuInstanceMode::Persistent)
            world().Destroy(menu->sceneObject());
        else
            RegisterMenu(*menu);
    }

    CreateBlocker();

    // A manager not marked persistent moves to the active scene if it sits in another one. Without
    // an active scene it stays where it is.
    if (!_persistent && sceneObject()->scene() != world().activeScene() && world().activeScene())
        sceneObject()->MoveToScene(*world().activeScene());
}

void MenuManager::OnDestroy() {
    // Stopping a routine destroys its end action, which can call Unblock on this manager, so it
    // happens before the base class tears down.
    for (auto& [id, transitioner] : _transitioners)
        transitioner.handle.Stop();
    _transitioners.clear();
    Singleton<MenuManager>::OnDestroy();
}

// Makes the menu the one found under its ID. An entry whose menu was destroyed is overwritten
// without an error, because FindLive returns null for it.
void MenuManager::RegisterMenu(Menu& menu) {
    const std::string& id = menu.ID();
    if (Menu* live = FindLive(id); live && live != &menu) {
        engine::Log::Error("A second menu " + id + " was registered; it replaces the first one", &menu);
        // The replaced menu leaves the list but is not destroyed here.
        std::erase_if(menusInList, [live](const engine::Ref<Menu>& m) { return m.Get() == live; });
    }
    menusInDictionnary[id] = &menu;
    // Registering the same menu twice must not list it twice, or walks over the list would handle
    // it twice.
    if (std::none_of(menusInList.begin(), menusInList.end(),
                     [&](const engine::Ref<Menu>& m) { return m.Get() == &menu; }))
        menusInList.emplace_back(&menu);
    menu.ResetAnchoredPosition();
    // Last, because initializing can run show hooks, and these should already find the menu
    // through the manager.
    menu.Initialize();
}

void MenuManager::ForgetMenu(Menu& menu) {
    auto it = menusInDictionnary.find(menu.ID());
    // After a replacement the ID belongs to the newer menu, so the old one's departure must leave
    // that entry alone. An entry pointing at a destroyed menu goes too.
    if (it != menusInDictionnary.end() && (it->second.Get() == &menu || !it->second))
        menusInDictionnary.erase(it);
    std::erase_if(menusInList, [&](const engine::Ref<Menu>& m) { return !m || m.Get() == &menu; });
}

// --- menus -----------------------------------------------------------------------------------------

Menu* MenuManager::FindLive(std::string_view name) const {
    auto it = menusInDictionnary.find(std::string(name));
    // Null for an unknown name and also for an entry whose menu has been destroyed.
    return it == menusInDictionnary.end() ? nullptr : it->second.Get();
}

engine::ObjectTemplate* MenuManager::GetMenuTemplate(std::string_view name) const {
    if (auto it = _menusTemplatesDictionary.find(name); it != _menusTemplatesDictionary.end() && it->second)
        return it->second.Get();
    // Fallback for names the index lacks, for example when asked before OnCreate has filled it. It
    // reads the template data on each call, so it costs more than the index.
    for (const engine::Ref<engine::ObjectTemplate>& menuTemplate : _menusTemplates)
        if (menuTemplate && TemplateMenuId(*menuTemplate) == name) return menuTemplate.Get();
    return nullptr;
}

Menu* MenuManager::InstantiateMenu(const engine::ObjectTemplate& menuTemplate, std::string_view name) {
    engine::SceneObject* object = menuTemplate.Instantiate(transform());
    if (!object) return nullptr;  // the template's loader reported why
    Menu* menu = object->GetComponent<Menu>();
    if (!menu) {
        engine::Log::Error("Template " + menuTemplate.GetName() + " has no menu on its root", this);
        // Without a menu nothing would register or later unload the object, so it is removed at
        // once.
        world().Destroy(object);
        return nullptr;
    }
    object->SetName(std::string(name));
    // This also initializes the menu, so by default the caller gets it already shown or hidden
    // according to ShowAtStart.
    RegisterMenu(*menu);
    return menu;
}

// Keeps one live menu per ID: an existing one is returned in whatever state it is, without being
// initialized again. Null when there is no template or it yields no menu.
Menu* MenuManager::LoadMenu(std::string_view name) {
    if (Menu* live = FindLive(name)) return live;
    engine::ObjectTemplate* menuTemplate = GetMenuTemplate(name);
    if (!menuTemplate) {
        engine::Log::Error("Unable to find template to instantiate " + std::string(name) + "!", this);
        return nullptr;
    }
    return InstantiateMenu(*menuTemplate, name);
}

void MenuManager::UnloadMenu(Menu* menu) {
    if (!engine::IsPresent(menu)) return;
    StopTransition(*menu);
    // Forgotten before the object is destroyed, so a LoadMenu that follows creates a new instance
    // even if the destruction completes later.
    ForgetMenu(*menu);
    world().Destroy(menu->sceneObject());
}

void MenuManager::UnloadAllManagedMenus() {
    // Collected first because UnloadMenu erases from menusInList, which would invalidate a walk
    // over it.
    std::vector<Menu*> managed;
    for (const engine::Ref<Menu>& menu : menusInList)
        if (menu && menu->InstanceMode() == EMenuInstanceMode::Managed) managed.push_back(menu.Get());
    for (Menu* menu : managed)
        UnloadMenu(menu);
}

void MenuManager::MenuWasEnabled(Menu& menu) {
    if (OnMenuEnabled) OnMenuEnabled(menu);
}

void MenuManager::MenuWasDisabled(Menu& menu) {
    if (OnMenuDisabled) OnMenuDisabled(menu);
}

// --- queries ---------------------------------------------------------------------------------------

std::vector<Menu*> MenuManager::Collect(bool (*keep)(const Menu&)) const {
    // A separate vector, so callers can hide or unload menus while walking it, although that
    // changes menusInList.
    std::vector<Menu*> out;
    for (const engine::Ref<Menu>& menu : menusInList)
        if (menu && keep(*menu)) out.push_back(menu.Get());
    return out;
}

std::vector<Menu*> MenuManager::DisplayedMenus() const {
    // Includes menus still animating out, which ShownOrAlmostMenus leaves out. A menu in NotInit
    // appears in none of these three queries.
    return Collect([](const Menu& m) { return m.IsDisplayed(); });
}

std::vector<Menu*> MenuManager::ShownOrAlmostMenus() const {
    return Collect([](const Menu& m) { return m.IsShownOrAlmost(); });
}

std::vector<Menu*> MenuManager::HiddenOrAlmostMenus() const {
    return Collect([](const Menu& m) { return m.IsHiddenOrAlmost(); });
}

const std::vector<std::string>& MenuManager::MenusTags() const {
    // A MenuTags instance wins even if its list is empty; the defaults apply only when there is no
    // instance and the manager's own list is empty.
    if (MenuTags* tags = MenuTags::Instance()) return tags->Tags;
    if (!_menusTags.empty()) return _menusTags;
    return DefaultMenusTags;
}

int MenuManager::GetTagIndex(std::string_view tag) const {
    // Indexes start at 1 so that 0 can mean unknown, and they match MaskIndexes: the third tag has
    // index 3, which is bit 2 or mask value 4.
    for (size_t i = 0; i < _menusTags.size(); ++i)
        if (_menusTags[i] == tag) return static_cast<int>(i) + 1;
    return 0;
}

std::vector<Menu*> MenuManager::MenusWithTag(std::string_view tag) const {
    const int index = GetTagIndex(tag);
    if (index == 0) {
        engine::Log::Error("Unable to find " + std::string(tag) + " tag!", this);
        return {};
    }
    std::vector<Menu*> out;
    for (const engine::Ref<Menu>& menu : menusInList) {
        if (!menu) continue;
        // Every tag is tested apart, since MaskIndexes returns nothing for a negative mask.
        if (menu->Tags == -1) {
            out.push_back(menu.Get());
        } else if (menu->Tags > 0) {
            // Tags of 5 give [3, 1], so the menu matches the first and the third tag.
            const std::vector<int> indexes = MasksUtility::MaskIndexes(menu->Tags);
            if (std::find(indexes.begin(), indexes.end(), index) != indexes.end()) out.push_back(menu.Get());
        }
    }
    return out;
}

std::vector<Menu*> MenuManager::MenusWithTag(const std::vector<std::string>& tags) const {
    std::vector<int> wanted;
    for (size_t i = 0; i < _menusTags.size(); ++i)
        if (std::find(tags.begin(), tags.end(), _menusTags[i]) != tags.end())
            wanted.push_back(static_cast<int>(i) + 1);
    // Unknown tags are ignored as long as one of them is known; the error is for a request in
    // which none is.
    if (wanted.empty()) {
        std::string list;
        for (const std::string& tag : tags)
            list += (list.empty() ? "" : ", ") + tag;
        engine::Log::Error("Unable to find " + list + " tags!", this);
        return {};
    }
    std::vector<Menu*> out;
    for (const engine::Ref<Menu>& menu : menusInList) {
        if (!menu) continue;
        if (menu->Tags == -1) {
            out.push_back(menu.Get());
            continue;
        }
        if (menu->Tags <= 0) continue;
        const std::vector<int> indexes = MasksUtility::MaskIndexes(menu->Tags);
        // One shared tag is enough, and a menu matching several is still added once.
        if (std::any_of(indexes.begin(), indexes.end(),
                        [&](int i) { return std::find(wanted.begin(), wanted.end(), i) != wanted.end(); }))
            out.push_back(menu.Get());
    }
    return out;
}

// --- hiding everything -----------------------------------------------------------------------------

void MenuManager::HideAllMenusImmediately() {
    // Hooks and callbacks run by one hide may destroy a menu later in the list, so each is checked
    // just before its turn.
    for (Menu* menu : ShownOrAlmostMenus())
        if (engine::IsPresent(menu)) menu->HideImmediately({});
}

void MenuManager::HideAllMenus(MenuCallback callback) {
    const std::vector<Menu*> menus = ShownOrAlmostMenus();
    if (menus.empty()) {
        if (callback) callback();
        return;
    }
    struct Countdown {
        size_t remaining;
        MenuCallback callback;
    };
    // The full count is set before the first Hide. A menu without a transition finishes inside its
    // Hide call, so counting up along the way could reach zero after the first of three menus and
    // run the callback early.
    auto countdown = std::make_shared<Countdown>(Countdown{menus.size(), std::move(callback)});
    // References instead of pointers, so a menu destroyed during the loop reads as null.
    std::vector<engine::Ref<Menu>> snapshot(menus.begin(), menus.end());
    auto finishOne = [countdown] {
        // With three menus the count goes 3, 2, 1, 0 and the third call runs the callback. The
        // zero test keeps an extra call from wrapping the unsigned count.
        if (countdown->remaining == 0 || --countdown->remaining > 0) return;
        MenuCallback done = std::move(countdown->callback);
        countdown->callback = nullptr;
        if (done) done();
    };
    for (const engine::Ref<Menu>& menu : snapshot) {
        if (!menu) {  // destroyed by an earlier menu's hide: nothing left to wait for
            finishOne();
            continue;
        }
        // The null transition lets each menu use its own or the default one, and each takes its
        // own block.
        menu->Hide(finishOne, nullptr, true);
    }
}

// --- invisible mode --------------------------------------------------------------------------------

void MenuManager::SetInvisibleMode(bool invisible) {
    if (invisible == _invisibleMode) return;
    _invisibleMode = invisible;
    // A copy, so the walk stays valid if a menu registers or leaves meanwhile.
    std::vector<engine::Ref<Menu>> snapshot(menusInList.begin(), menusInList.end());
    for (const engine::Ref<Menu>& menu : snapshot)
        if (menu && menu->InInvisibleList()) menu->SetInvisibleMode(invisible);
}

// --- blocker -----------------------------------------------------------------------------------------

void MenuManager::Block() {
    // Counted even without a blocker object: OnCreate initializes the first menus before it calls
    // CreateBlocker.
    ++block;
    if (blocker) blocker->SetActive(true);
}

void MenuManager::Unblock(bool force) {
    // Blocks nest: after two calls to Block, the first Unblock leaves 1 and the blocker up, the
    // second reaches 0 and lowers it. Resetting to 0 keeps a surplus Unblock from cancelling the
    // next Block, and force drops every hold at once.
    --block;
    if (block <= 0 || force) {
        block = 0;
        if (blocker) blocker->SetActive(false);
    }
}

// --- transition routines -----------------------------------------------------------------------------

void MenuManager::PlayTransition(Menu& menu, engine::Routine routine) {
    StopTransition(menu);
    const uint64_t key = menu.GetInstanceId();
    // Tells nested plays apart. If this call takes 7 and the first step starts another transition
    // for the menu, that one stores 8; the check below then sees 8 instead of 7 and leaves the
    // newer handle in place.
    const uint64_t serial = ++transitionSerial_;
    _transitioners[key] = Transitioner{{}, serial};
    engine::RoutineHandle handle = StartRoutine(std::move(routine));
    // The first step runs inside StartRoutine; if its end action started another transition for this
    // menu, that newer one is the menu's routine now.
    auto it = _transitioners.find(key);
    if (it != _transitioners.end() && it->second.serial == serial) it->second.handle = handle;
}

void MenuManager::StopTransition(Menu& menu) {
    auto it = _transitioners.find(menu.GetInstanceId());
    if (it == _transitioners.end()) return;
    engine::RoutineHandle handle = it->second.handle;
    // Erased before Stop, so whatever runs while the routine is destroyed finds no transition left
    // for this menu, and no iterator is used after the map may have changed.
    _transitioners.erase(it);
    handle.Stop();
}

bool MenuManager::IsTransitionRunning(const Menu& menu) const {
    auto it = _transitioners.find(menu.GetInstanceId());
    // A finished routine leaves its entry behind until the next play or stop, so the handle has to
    // be asked as well.
    return it != _transitioners.end() && it->second.handle.IsRunning();
}

SY_REGISTER_TYPE(MenuManager);

}  // namespace DrovaneTools::Menus
