/*
 * Moves a menu between hidden and shown, at once or through a transition, and tells its hooks,
 * events and callbacks about it. The public Show and Hide forms first look at the current state;
 * ShowWithTransition and HideWithTransition then pick a transition, or fall back to the immediate
 * versions when there is none. The transition's end action completes the change later and reaches
 * the menu through a reference that may be empty by then. Running transitions belong to the
 * manager, so a menu stops its own there before an immediate change and when it is destroyed.
 */
#include "toolkit/menu_manager/menu.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "toolkit/menu_manager/menu_manager.h"
#include "toolkit/menu_manager/menu_visibility.h"
#include "toolkit/menu_manager/transitions/transition.h"

namespace DrovaneTools::Menus {

namespace {

// The block a show or hide transition takes. It lives with the transition's end action: the end
// step releases it at its place in the sequence, and a transition that is cut short (another
// transition, SetToFrom/SetToTo, an immediate show or hide, the menu going away) destroys its
// routine and with it the end action, which releases the block. So no cut can leave the blocker up.
class TransitionBlock {
public:
    explicit TransitionBlock(MenuManager* manager) : manager_(manager) {
        if (manager) manager->Block();
    }
    ~TransitionBlock() { Release(); }
    TransitionBlock(const TransitionBlock&) = delete;
    TransitionBlock& operator=(const TransitionBlock&) = delete;

    // Gives the block back at most once, so the end step's release and the later destructor do not
    // both lower the manager's count.
    void Release() {
        if (!held_) return;
        held_ = false;
        // Unforced, so blocks held by other menus stay in place.
        if (MenuManager* manager = manager_.Get()) manager->Unblock(false);
    }

private:
    engine::Ref<MenuManager> manager_;
    bool held_ = true;
};

void Invoke(const MenuCallback& callback) {
    if (callback) callback();
}

}  // namespace

void Menu::Basics::Reflect(engine::TypeBuilder<Basics>& t) {
    t.Field("InstanceMode", &Basics::InstanceMode)
        .Field("TransitionIn", &Basics::TransitionIn)
        .Field("TransitionOut", &Basics::TransitionOut)
        .Field("ShowAtStart", &Basics::ShowAtStart)
        .Field("Body", &Basics::Body)
        .Field("OverrideCanvasGroup", &Basics::OverrideCanvasGroup);
}

void Menu::Events::Reflect(engine::TypeBuilder<Events>& t) {
    t.Field("OnShowStart", &Events::OnShowStart)
        .Field("OnShowEnd", &Events::OnShowEnd)
        .Field("OnHideStart", &Events::OnHideStart)
        .Field("OnHideEnd", &Events::OnHideEnd);
}

void Menu::Reflect(engine::TypeBuilder<Menu>& t) {
    t.Field("Tags", &Menu::Tags).Field("basics", &Menu::basics).Field("events", &Menu::events);
}

// Worked out on first use and cached: the demangled DrovaneTools::Menus::Menu gives "Menu". A
// first call from a base constructor or destructor would see only the base type and cache that
// name.
const std::string& Menu::ID() const {
    if (id_.empty()) {
        const char* mangled = typeid(*this).name();
        int status = 0;
        char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
        std::string full = status == 0 && demangled ? demangled : mangled;
        // The demangler allocates with malloc, and full already holds a copy. On failure the
        // pointer is null, which free accepts.
        std::free(demangled);
        const size_t colon = full.rfind("::");
        id_ = colon == std::string::npos ? full : full.substr(colon + 2);
    }
    return id_;
}

MenuManager* Menu::Manager() const {
    if (MenuManager* parent = GetComponentInParent<MenuManager>(true)) return parent;
    return MenuManager::Instance();
}

// Searched once. A missing component is remembered too, so one added after the first call is not
// found.
MenuVisibility* Menu::GetMenuVisibility() {
    if (!menuVisibilitySearched_) {
        _menuVisibility = GetComponent<MenuVisibility>();
        menuVisibilitySearched_ = true;
    }
    return _menuVisibility.Get();
}

bool Menu::InInvisibleList() {
    MenuVisibility* visibility = GetMenuVisibility();
    return visibility && visibility->InInvisibleList;
}

void Menu::SetInvisibleMode(bool invisible) {
    invisibleMode = invisible;
    ApplyInvisibleMode();
}

void Menu::OnEnable() {
    if (MenuManager* manager = Manager()) manager->MenuWasEnabled(*this);
}

void Menu::OnDisable() {
    if (MenuManager* manager = Manager()) manager->MenuWasDisabled(*this);
}

void Menu::OnDestroy() {
    // A transition routine belongs to the manager and would outlive the menu.
    StopRunningTransition();
    if (MenuManager* manager = Manager()) manager->ForgetMenu(*this);
}

void Menu::Initialize() {
    PrepareCanvas();
    if (basics.ShowAtStart) {
        ShowImmediately({}, false);
    } else {
        // Set directly rather than through HideImmediately, which would run the hide hooks and
        // unload a transient menu as soon as it was registered.
        state = States::Hidden;
        sceneObject()->SetActive(false);
    }
}

// The subclass hook comes before the authored event list; the other three Run methods keep the
// same order.
void Menu::RunShowStart() {
    OnShowStart();
    events.OnShowStart.Invoke();
}

void Menu::RunShowEnd() {
    OnShowEnd();
    events.OnShowEnd.Invoke();
}

void Menu::RunHideStart() {
    OnHideStart();
    events.OnHideStart.Invoke();
}

void Menu::RunHideEnd() {
    OnHideEnd();
    events.OnHideEnd.Invoke();
}

void Menu::InvokeOnHide() {
    // One-shot: cleared before it runs, so a hide it starts does not run it again.
    MenuCallback onHide = std::move(_onHide);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    _onHide = nullptr;
    Invoke(onHide);
}

// The caller's transition wins, then the menu's own, then the manager's default. Null sends the
// caller down the immediate path.
Transitions::Transition* Menu::PickTransition(Transitions::Transition* given, bool in) const {
    if (given) return given;
    if (Transitions::Transition* own = in ? basics.TransitionIn.Get() : basics.TransitionOut.Get())
        return own;
    if (MenuManager* manager = Manager())
        return in ? manager->DefaultTransitionIn() : manager->DefaultTransitionOut();
    return nullptr;
}

void Menu::StopRunningTransition() {
    if (MenuManager* manager = Manager()) manager->StopTransition(*this);
}

void Menu::UnloadIfTransient() {
    if (basics.InstanceMode != EMenuInstanceMode::Transient) return;
    if (MenuManager* manager = Manager()) manager->UnloadMenu(this);
}

void Menu::ShowImmediately(MenuCallback callback, bool closeShownMenus) {
    // Closing comes before the state changes; afterwards this menu would count as shown and be
    // hidden along with the others.
    if (closeShownMenus)
        if (MenuManager* manager = Manager()) manager->HideAllMenusImmediately();
    // A transition still running would later run its end step over this state.
    StopRunningTransition();
    state = States::Shown;
    sceneObject()->SetActive(true);
    RunShowStart();
    Invoke(callback);
    RunShowEnd();
}

void Menu::Show() {
    if (IsShownOrAlmost()) return;
    ShowWithTransition({}, nullptr, true);
}

// The callback is stored for the next hide, not for the end of this show. On a menu already shown
// or showing, the call changes nothing and the given callback is not kept.
void Menu::Show(MenuCallback onHide) {
    if (IsShownOrAlmost()) return;
    _onHide = std::move(onHide);
    ShowWithTransition({}, nullptr, true);
}

void Menu::ShowBlocking(bool autoBlock) {
    if (IsShownOrAlmost()) return;
    ShowWithTransition({}, nullptr, autoBlock);
}

// An already shown menu runs the callback at once; one still showing returns without it. With
// closeShownMenus, a shown menu is itself hidden with the others before these checks and then goes
// on to show again.
void Menu::Show(MenuCallback callback, bool closeShownMenus, Transitions::Transition* transition,
                bool autoBlock) {
    if (closeShownMenus)
        if (MenuManager* manager = Manager()) manager->HideAllMenus({});
    if (state == States::Show) return;
    if (state == States::Shown) {
        Invoke(callback);
        return;
    }
    ShowWithTransition(std::move(callback), transition, autoBlock);
}

void Menu::ShowWithTransition(MenuCallback callback, Transitions::Transition* given, bool autoBlock) {
    Transitions::Transition* transition = PickTransition(given, true);
    if (!transition) {
        ShowImmediately(std::move(callback), false);
        return;
    }
    // Set before the hook, so a plain Show called from the hook returns early. Unlike in
    // ShowImmediately, the start hook runs before the object is activated.
    state = States::Show;
    RunShowStart();
    sceneObject()->SetActive(true);
    std::shared_ptr<TransitionBlock> held;
    // The block cannot be copied; holding it through a shared_ptr keeps the end action copyable.
    if (autoBlock) held = std::make_shared<TransitionBlock>(Manager());
    engine::Ref<Menu> self(this);
    transition->Play(*this, [self, held, callback = std::move(callback)] {
        Menu* menu = self.Get();
        if (!menu) return;
        // The state is final and the block released before the callback runs, so the callback sees
        // a fully shown menu.
        menu->state = States::Shown;
        if (held) held->Release();
        Invoke(callback);
        menu->RunShowEnd();
    });
}

// Does not check the state, so hiding a hidden menu runs the hooks again. The callback follows the
// end hook, the reverse of showing.
void Menu::HideImmediately(MenuCallback callback) {
    StopRunningTransition();
    state = States::Hidden;
    sceneObject()->SetActive(false);
    InvokeOnHide();
    RunHideStart();
    RunHideEnd();
    Invoke(callback);
    // Last, because it may destroy this menu.
    UnloadIfTransient();
}

void Menu::Hide() {
    if (IsHiddenOrAlmost()) return;
    HideWithTransition({}, nullptr, true);
}

void Menu::Hide(bool autoBlock) {
    if (IsHiddenOrAlmost()) return;
    HideWithTransition({}, nullptr, autoBlock);
}

// A hide already under way returns without running the callback; a hidden menu runs it at once.
void Menu::Hide(MenuCallback callback, Transitions::Transition* transition, bool autoBlock) {
    if (state == States::Hide) return;
    if (state == States::Hidden) {
        Invoke(callback);
        return;
    }
    HideWithTransition(std::move(callback), transition, autoBlock);
}

void Menu::HideWithTransition(MenuCallback callback, Transitions::Transition* given, bool autoBlock) {
    Transitions::Transition* transition = PickTransition(given, false);
    if (!transition) {
        HideImmediately(std::move(callback));
        return;
    }
    // Set before the onHide callback and the start hook, so a plain Hide from either returns
    // early.
    state = States::Hide;
    InvokeOnHide();
    RunHideStart();
    std::shared_ptr<TransitionBlock> held;
    if (autoBlock) held = std::make_shared<TransitionBlock>(Manager());
    engine::Ref<Menu> self(this);
    // The transition can disappear while it plays, so it is held by reference and the pose reset
    // is skipped if it is gone.
    engine::Ref<Transitions::Transition> used(transition);
    transition->Play(*this, [self, used, held, callback = std::move(callback)] {
        Menu* menu = self.Get();
        if (!menu) return;
        menu->state = States::Hidden;
        menu->sceneObject()->SetActive(false);
        // Rest in the pose the next hide starts from.
        if (Transitions::Transition* t = used.Get()) t->SetToFrom(*menu);
        if (held) held->Release();
        menu->RunHideEnd();
        Invoke(callback);
        menu->UnloadIfTransient();
    });
}

SY_REGISTER_TYPE(Menu);

}  // namespace DrovaneTools::Menus
