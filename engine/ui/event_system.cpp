/*
 * Turns the touch list into calls on UI handlers, once per Input phase. Press looks up the
 * handlers above the graphic that was hit and keeps them in a Pointer record for that finger; Move
 * and Release work from the record. Handlers are held as Refs and resolved through As just before
 * use, so one that was disabled in between is skipped. A press also moves the selection, and
 * submitted text and edit keys go to the selected component.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// The first active, enabled component implementing I on the object or above it.
template <class I>
Component* FindHandler(SceneObject* from) {
    // The nearest object wins, so a press on a label inside a button reaches the button when the
    // label has no handler of its own. On one object, component order decides.
    for (SceneObject* o = from; o;
         o = o->transform()->parent() ? o->transform()->parent()->sceneObject() : nullptr) {
        for (const auto& c : o->components())
            if (dynamic_cast<I*>(c.get()) && c->IsAlive() && c->IsActiveAndEnabled()) return c.get();
    }
    return nullptr;
}

template <class I>
I* As(const Ref<Component>& ref) {
    Component* c = ref.Get();
    return c && c->IsActiveAndEnabled() ? dynamic_cast<I*>(c) : nullptr;
}

bool OverUi(int pointerId) {
    EventSystem* es = EventSystem::current();
    return es && es->IsPointerOverObject(pointerId);
}

}  // namespace

// Both tests are plain functions that look up their services when called, so no pointer to this
// instance is handed to Input.
EventSystem& EventSystem::Of(World& world) {
    Input::SetPointerOverUiTest(&OverUi);
    Input::SetUiCaptureTest(&EventSystem::CapturesTouchAt);
    return world.Service<EventSystem>();
}

EventSystem* EventSystem::current() {
    return World::FindCurrentService<EventSystem>();
}

void EventSystem::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Input) ProcessTouches();
}

bool EventSystem::IsPointerOverObject(int pointerId) {
    UiSystem* ui = UiSystem::Find();
    if (!ui) return false;
    const Touch* touch = nullptr;
    // The mouse id stands for the first touch in the list; with no touches the answer is false.
    if (pointerId == Input::kMousePointerId) {
        if (Input::touchCount() > 0) touch = &Input::touches().front();
    } else {
        touch = Input::FindTouch(pointerId);
    }
    return touch && ui->Raycast(touch->position) != nullptr;
}

bool EventSystem::CapturesTouchAt(Vector2 screenPoint) {
    UiSystem* ui = UiSystem::Find();
    return ui && ui->Raycast(screenPoint) != nullptr;
}

EventSystem::Pointer* EventSystem::Find(int id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

void EventSystem::ProcessTouches() {
    // Fingers the touch list has forgotten (a new run) end without a click.
    std::erase_if(pointers_, [](const Pointer& p) { return Input::FindTouch(p.id) == nullptr; });
    // Iterates over a copy, because the handlers called below may run code that changes Input's
    // list.
    const std::vector<Touch> touches = Input::touches();
    for (const Touch& t : touches) {
        switch (t.phase) {
            case TouchPhase::Began:
                Press(t.fingerId, t.position);
                break;
            case TouchPhase::Moved:
                if (Pointer* p = Find(t.fingerId)) Move(*p, t.position, t.deltaPosition);
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
                Release(t.fingerId, t.position, t.deltaPosition, false);
                break;
            case TouchPhase::Canceled:
                Release(t.fingerId, t.position, t.deltaPosition, true);
                break;
        }
    }
}

void EventSystem::Press(int id, Vector2 position) {
    // A finger that goes down twice without lifting has its old press ended as canceled, so the
    // handler gets its up before the new down and no click is raised.
    if (Find(id)) Release(id, position, Vector2::zero, true);
    UiSystem* ui = UiSystem::Find();
    Graphic* hit = ui ? ui->Raycast(position) : nullptr;
    PointerEventData e{id, position, Vector2::zero, position, hit};
    Pointer p;
    p.id = id;
    p.pressPosition = position;
    SceneObject* from = hit ? hit->sceneObject() : nullptr;
    // The selection changes before OnPointerDown runs. A press on empty space, or where no
    // ISelectHandler is found, clears it.
    SetSelected(from ? FindHandler<ISelectHandler>(from) : nullptr);
    if (from) {
        // The three lookups are separate and may end on different objects: a button inside a
        // scrolling list can take the click while the list above it takes the drag.
        p.press = FindHandler<IPointerDownHandler>(from);
        p.click = FindHandler<IPointerClickHandler>(from);
        p.drag = FindHandler<IDragHandler>(from);
    }
    pointers_.push_back(p);
    if (auto* down = As<IPointerDownHandler>(p.press)) down->OnPointerDown(e);
}

void EventSystem::Move(Pointer& p, Vector2 position, Vector2 delta) {
    auto* drag = As<IDragHandler>(p.drag);
    if (!drag) return;
    UiSystem* ui = UiSystem::Find();
    PointerEventData e{p.id, position, delta, p.pressPosition, ui ? ui->Raycast(position) : nullptr};
    if (!p.dragging) {
        // Measured from the press point and not per step, so slow movement adds up. Once dragging
        // is set the test is skipped, and moving back near the start still drags.
        if (Vector2::Distance(position, p.pressPosition) < pixelDragThreshold) return;
        p.dragging = true;
        // A drag taken by another component drops the pending click, so scrolling a list by one of
        // its buttons does not press the button. A component that handles both keeps its click.
        if (p.click.Get() != p.drag.Get()) p.click.Reset();
        if (auto* begin = As<IBeginDragHandler>(p.drag)) begin->OnBeginDrag(e);
    }
    // Looked up again because OnBeginDrag may have disabled the component.
    if (auto* still = As<IDragHandler>(p.drag)) still->OnDrag(e);
}

void EventSystem::Release(int id, Vector2 position, Vector2 delta, bool canceled) {
    auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.id == id; });
    if (it == pointers_.end()) return;
    // Copied and erased before any handler runs, so a handler that leads back into this class
    // finds the finger already gone and the iterator is not used again.
    Pointer p = *it;
    pointers_.erase(it);
    // The last movement goes out before the up. It may itself cross the drag threshold and so
    // cancel the click.
    if (delta.x != 0.0f || delta.y != 0.0f) Move(p, position, delta);
    UiSystem* ui = UiSystem::Find();
    Graphic* hit = ui ? ui->Raycast(position) : nullptr;
    PointerEventData e{id, position, delta, p.pressPosition, hit};
    if (auto* up = As<IPointerUpHandler>(p.press)) up->OnPointerUp(e);
    if (canceled || !hit) return;
    Component* clickNow = FindHandler<IPointerClickHandler>(hit->sceneObject());
    // The component must match, not the graphic: pressing a button's label and lifting over its
    // background still clicks.
    if (clickNow && clickNow == p.click.Get())
        if (auto* click = dynamic_cast<IPointerClickHandler*>(clickNow)) click->OnPointerClick(e);
}

void EventSystem::SetSelected(Component* component) {
    if (selected_.Get() == component) return;
    // The new selection is stored before either callback, so a handler that asks sees the new
    // state. The early return above spares a component that is pressed again a second OnSelect.
    Ref<Component> previous = selected_;
    selected_ = component;
    if (auto* s = As<ISelectHandler>(previous)) s->OnDeselect();
    if (auto* s = As<ISelectHandler>(selected_)) s->OnSelect();
    // A bare cast, unlike As, still counts a text field that was disabled while selected, so the
    // hook is told that text input has ended. Going from one text field to another leaves the hook
    // uncalled.
    const bool wanted = dynamic_cast<ITextInputHandler*>(previous.Get()) != nullptr;
    if (textInputHook_ && wanted != wantsTextInput()) textInputHook_(wantsTextInput());
}

bool EventSystem::wantsTextInput() const {
    return As<ITextInputHandler>(selected_) != nullptr;
}

// Text is dropped when the selected component is disabled or takes no text.
void EventSystem::SubmitText(std::string_view utf8) {
    if (auto* t = As<ITextInputHandler>(selected_)) t->OnTextInput(utf8);
}

void EventSystem::SubmitKey(EditKey key) {
    if (auto* t = As<ITextInputHandler>(selected_)) t->OnEditKey(key);
}

}  // namespace engine
