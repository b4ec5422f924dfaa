#include "engine/input/input.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

bool Has(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Reads the source at the start of every frame of every World.
class InputSystem final : public IWorldSystem {
public:
    void OnPhase(FramePhase phase) override {
        if (phase == FramePhase::Input) Input::Update(Time::unscaledDeltaTime());
    }
};

InputSystem& System() {
    static InputSystem system;
    return system;
}

// Each World is a new run: it starts with no touches and no source, and reads input every frame.
[[maybe_unused]] const bool g_registered = (internal::AddWorldResetHook([] {
                                                Input::Reset();
                                                World::Current().AddSystem(&System());
                                            }),
                                            true);

}  // namespace

const Touch& Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount()) {
        static Touch none{.fingerId = -1, .phase = TouchPhase::Canceled};
        Log::Error("Input.GetTouch: index " + std::to_string(index) + " is out of range (touch count " +
                   std::to_string(touchCount()) + ")");
        return none;
    }
    return touches_[static_cast<size_t>(index)];
}

const Touch* Input::FindTouch(int fingerId) {
    for (const Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

PointerState Input::primaryPointer() {
    PointerState p;
    if (touches_.empty()) return p;
    const Touch& t = touches_.front();
    p.fingerId = t.fingerId;
    p.position = t.position;
    p.down = t.IsDown();
    p.pressedThisFrame = t.phase == TouchPhase::Began;
    p.releasedThisFrame = !t.IsDown();
    return p;
}

void Input::SetSource(std::shared_ptr<ITouchSource> source) {
    source_ = std::move(source);
    if (source_) source_->SetCursorLocked(cursorLocked_);
}

void Input::SetCursorLocked(bool locked) {
    cursorLocked_ = locked;
    if (source_) source_->SetCursorLocked(locked);
}

void Input::Reset() {
    touches_.clear();
    incoming_.clear();
    deferred_.clear();
    blocked_.clear();
    transitioned_.clear();
    source_.reset();
    cursorLocked_ = false;
}

void Input::Update(float unscaledDeltaTime) {
    frameDelta_ = unscaledDeltaTime;
    std::erase_if(touches_, [](const Touch& t) { return !t.IsDown(); });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::zero;
        t.deltaTime = unscaledDeltaTime;
    }
    // Events held back last frame come first, then the new ones, in arrival order.
    incoming_.swap(deferred_);
    deferred_.clear();
    if (source_) source_->Poll(incoming_);
    blocked_.clear();
    transitioned_.clear();
    for (const TouchEvent& e : incoming_) {
        if (Has(blocked_, e.fingerId)) {
            deferred_.push_back(e);
            continue;
        }
        Apply(e);
    }
    incoming_.clear();
}

void Input::Apply(const TouchEvent& e) {
    if (e.fingerId < 0) {
        Log::Warning("Input: touch event with negative finger id " + std::to_string(e.fingerId) + " ignored");
        return;
    }
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Touch& t) { return t.fingerId == e.fingerId; });
    Touch* touch = it == touches_.end() ? nullptr : &*it;
    // A second phase change in one frame waits, and so does everything after it for that finger.
    if (touch && Has(transitioned_, e.fingerId)) {
        blocked_.push_back(e.fingerId);
        deferred_.push_back(e);
        return;
    }
    switch (e.type) {
        case TouchEvent::Type::Down:
            if (touch) {
                // Already down: the platform repeated itself; keep the finger and follow it.
                touch->deltaPosition = touch->deltaPosition + (e.position - touch->position);
                touch->position = e.position;
                touch->phase = TouchPhase::Moved;
                return;
            }
            touches_.push_back(Touch{e.fingerId, e.position, Vector2::zero, frameDelta_, TouchPhase::Began});
            transitioned_.push_back(e.fingerId);
            return;
        case TouchEvent::Type::Move:
            if (!touch) return;
            touch->deltaPosition = touch->deltaPosition + (e.position - touch->position);
            touch->position = e.position;
            if (touch->deltaPosition.sqrMagnitude() > 0.0f) touch->phase = TouchPhase::Moved;
            return;
        case TouchEvent::Type::Up:
            if (!touch) return;
            // Movement and the lift in one frame: the movement is seen in a held frame first, so
            // gesture code that reads positions while the finger is down does not lose it.
            if (touch->phase == TouchPhase::Moved) {
                blocked_.push_back(e.fingerId);
                deferred_.push_back(e);
                return;
            }
            touch->deltaPosition = touch->deltaPosition + (e.position - touch->position);
            touch->position = e.position;
            touch->phase = TouchPhase::Ended;
            transitioned_.push_back(e.fingerId);
            return;
        case TouchEvent::Type::Cancel:
            // The platform took the finger away; where it was last is where it stays.
            if (!touch) return;
            touch->phase = TouchPhase::Canceled;
            transitioned_.push_back(e.fingerId);
            return;
    }
}

}  // namespace engine
