#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/input/key.h"
#include "engine/input/touch.h"
#include "engine/input/touch_source.h"

namespace engine {

// The oldest finger still on the screen (the left mouse button on a desktop arrives as a finger).
struct PointerState {
    bool down = false;               // a finger is on the screen this frame
    bool pressedThisFrame = false;   // it began this frame
    bool releasedThisFrame = false;  // it lifted or was cancelled this frame
    int fingerId = -1;
    Vector2 position;
};

// The platform's touch list, rebuilt once per frame at the start of the frame from the installed
// source. Sources report raw events; the list turns them into phases, so every source (desktop,
// scripted, phone) behaves the same. A finger changes phase at most once a frame: an event that
// would need a second change (a lift in the frame the finger went down or moved) waits for the
// next frame, so no tap and no last movement is ever lost.
class Input {
public:
    static int touchCount();
    // Index in [0, touchCount()); out of range logs an error and returns an ended touch.
    static const Touch& GetTouch(int index);
    static const std::vector<Touch>& touches();
    // Null when no finger with this id is in this frame's list.
    static const Touch* FindTouch(int fingerId);

    static PointerState primaryPointer();

    // The source belongs to the current World: each World starts without one.
    static void SetSource(std::shared_ptr<ITouchSource> source);
    static ITouchSource* source();

    // "Is this pointer over a UI element", answered by the UI's event system once it installs a
    // test. Without one nothing is over UI. kMousePointerId asks about the mouse cursor.
    static constexpr int kMousePointerId = -1;
    using PointerOverUiTest = bool (*)(int pointerId);
    static void SetPointerOverUiTest(PointerOverUiTest test);
    static bool IsPointerOverUi(int pointerId);

    // Who owns a touch is decided once, when it goes down: a touch that begins where the UI wants
    // it (an overlay, a panel, a button) is the UI's for its whole life, even when it slides off
    // onto the game, and Touch::capturedByUi says so; game input skips such touches. The UI's event
    // system installs the test; without one every touch is the game's.
    using UiCaptureTest = bool (*)(Vector2 screenPoint);
    static void SetUiCaptureTest(UiCaptureTest test);

    // Every finger on the screen is taken away, as when the platform puts another screen over the
    // game (a native ad, a call): each reads Canceled in the next frame and whatever its source
    // still reports about it is ignored until it goes down anew.
    static void CancelAllTouches();

    // Keys pressed on a keyboard: a press queued by the platform (or a test) before a frame reads as
    // down for that one frame. Repeats are the platform's to drop.
    static void QueueKeyDown(Key key);
    static bool GetKeyDown(Key key);
    // Every key of the mask (bit n: Key n), as QueueKeyDown does one by one.
    static void QueueKeys(uint32_t mask);

    // Sees, once a frame, everything the frame's input takes in before it becomes the touch list:
    // the frame's unscaled time, the keys queued for it (one bit per Key) and the events the source
    // reported, oldest first. A run is recorded through it. Empty: none.
    using FrameTap = std::function<void(float unscaledDeltaTime, uint32_t keys, std::span<const TouchEvent> events)>;
    static void SetFrameTap(FrameTap tap);

    static void SetCursorLocked(bool locked);
    static bool cursorLocked();

    // Engine side: builds this frame's list. Called by the input system at FramePhase::Input.
    static void Update(float unscaledDeltaTime);
    // Forgets every touch, pending event and the source.
    static void Reset();

    // The current World's input state (a World service that reads the source every frame).
    class State;

private:
    static State& S();
    static void Apply(const TouchEvent& event);
};

}  // namespace engine
