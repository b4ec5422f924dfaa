#pragma once

#include <memory>
#include <vector>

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
    static int touchCount() { return static_cast<int>(touches_.size()); }
    // Index in [0, touchCount()); out of range logs an error and returns an ended touch.
    static const Touch& GetTouch(int index);
    static const std::vector<Touch>& touches() { return touches_; }
    // Null when no finger with this id is in this frame's list.
    static const Touch* FindTouch(int fingerId);

    static PointerState primaryPointer();

    // The source is per run: a new World starts without one. Install it after creating the World.
    static void SetSource(std::shared_ptr<ITouchSource> source);
    static ITouchSource* source() { return source_.get(); }

    // "Is this pointer over a UI element", answered by the UI's event system once it installs a
    // test. Without one nothing is over UI. kMousePointerId asks about the mouse cursor.
    static constexpr int kMousePointerId = -1;
    using PointerOverUiTest = bool (*)(int pointerId);
    static void SetPointerOverUiTest(PointerOverUiTest test) { overUiTest_ = test; }
    static bool IsPointerOverUi(int pointerId) { return overUiTest_ ? overUiTest_(pointerId) : false; }

    static void SetCursorLocked(bool locked);
    static bool cursorLocked() { return cursorLocked_; }

    // Engine side: builds this frame's list. Called by the input system at FramePhase::Input.
    static void Update(float unscaledDeltaTime);
    // Forgets every touch, pending event and the source (a new run).
    static void Reset();

private:
    static void Apply(const TouchEvent& event);

    static inline std::vector<Touch> touches_;
    static inline std::vector<TouchEvent> incoming_;
    static inline std::vector<TouchEvent> deferred_;
    static inline std::vector<int> blocked_;       // fingers whose further events wait this frame
    static inline std::vector<int> transitioned_;  // fingers that changed phase this frame
    static inline std::shared_ptr<ITouchSource> source_;
    static inline PointerOverUiTest overUiTest_ = nullptr;
    static inline bool cursorLocked_ = false;
    static inline float frameDelta_ = 0.0f;
};

}  // namespace engine
