#pragma once

#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/world.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class Graphic;

// Routes touches to the UI. At the start of every frame, after the touch list is read, each finger
// that goes down is ray-cast against the canvases (top-most first): the first component up from
// the hit graphic that handles presses gets OnPointerDown, and keeps the finger: it gets
// OnPointerUp when it lifts, and the first drag handler up from the hit gets OnBeginDrag and
// OnDrag once the finger has moved past the drag threshold. A lift over the same click handler that
// took the press is a click. A press also moves the selection (keyboard focus for text fields).
//
// It answers the input layer's "is this pointer over UI" as well, and decides who owns a touch
// (CapturesTouchAt).
class EventSystem final : public IWorldSystem {
public:
    static EventSystem& Of(World& world);
    static EventSystem* current();

    void OnPhase(FramePhase phase) override;

    // A finger that moves this far (screen pixels) with a drag handler under it drags instead of
    // clicking: a scrolled list does not press the row it was grabbed by.
    float pixelDragThreshold = 10.0f;

    // The top-most raycast target under a finger of this frame's touch list; Input::kMousePointerId
    // asks about the primary pointer.
    bool IsPointerOverObject(int pointerId);

    // The one rule for who owns a touch, asked by the input layer when a touch goes down: the UI
    // takes it when it lands on a raycast target that blocks (a full-screen overlay's backdrop, a
    // panel, a button), and keeps it until it lifts (Touch::capturedByUi). Graphics authored with
    // raycastTarget off, or under a group that does not block raycasts, leave the touch to the game.
    static bool CapturesTouchAt(Vector2 screenPoint);

    Component* currentSelected() const { return selected_.Get(); }
    void SetSelected(Component* component);

    // Text typed on a keyboard and editing keys go to the selected component, if it takes text.
    void SubmitText(std::string_view utf8);
    void SubmitKey(EditKey key);
    bool wantsTextInput() const;
    // Told when a component that takes text gains (true) or loses (false) the selection, so the
    // platform can show its keyboard.
    using TextInputHook = void (*)(bool active);
    static void SetTextInputHook(TextInputHook hook) { textInputHook_ = hook; }

    // Processes this frame's touch list now (the frame does it at the input point).
    void ProcessTouches();

private:
    struct Pointer {
        int id = 0;
        Vector2 pressPosition;
        Ref<Component> press;  // took OnPointerDown and gets OnPointerUp
        Ref<Component> click;  // the click handler under the press
        Ref<Component> drag;
        bool dragging = false;  // moved past the threshold
    };
    Pointer* Find(int id);
    void Press(int id, Vector2 position);
    void Move(Pointer& p, Vector2 position, Vector2 delta);
    void Release(int id, Vector2 position, Vector2 delta, bool canceled);

    std::vector<Pointer> pointers_;
    Ref<Component> selected_;
    static inline TextInputHook textInputHook_ = nullptr;
};

}  // namespace engine
