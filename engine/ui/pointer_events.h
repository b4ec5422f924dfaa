#pragma once

#include <string_view>

#include "engine/math/vector2.h"

namespace engine {

class Graphic;

// One pointer (finger) as the UI sees it during one event.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position;        // screen pixels, origin bottom-left
    Vector2 delta;           // since the previous frame
    Vector2 pressPosition;   // where the finger went down
    Graphic* hit = nullptr;  // the top-most raycast target under the pointer; valid for this call only
};

// Components implement the ones they need; the event system looks for them from the graphic under
// the pointer up through its parents.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
// Sent to the component that took the press, wherever the finger lifts (or when it is cancelled).
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
// A press and a release over the same handler.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
// Once, when the pressing finger has moved past the drag threshold; OnDrag follows from then on.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
// Every frame the pressing finger moves, once it has started dragging.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
    virtual void OnDeselect() = 0;
};
// Typed text and editing keys go to the selected component.
enum class EditKey { Backspace, Delete, Left, Right, Home, End, Submit };
class ITextInputHandler {
public:
    virtual ~ITextInputHandler() = default;
    virtual void OnTextInput(std::string_view utf8) = 0;
    virtual void OnEditKey(EditKey key) = 0;
};

}  // namespace engine
