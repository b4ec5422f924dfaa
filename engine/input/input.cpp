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

}  // namespace

// One World's touches; reads the source at the start of every frame of its World.
class Input::State final : public IWorldSystem {
public:
    void OnPhase(FramePhase phase) override {
        if (phase == FramePhase::Input) Input::Update(Time::unscaledDeltaTime());
    }

    std::vector<Touch> touches;
    std::vector<TouchEvent> incoming;
    std::vector<TouchEvent> deferred;
    std::vector<int> blocked;       // fingers whose further events wait this frame
    std::vector<int> transitioned;  // fingers that changed phase this frame
    std::shared_ptr<ITouchSource> source;
    PointerOverUiTest overUiTest = nullptr;
    UiCaptureTest captureTest = nullptr;
    bool cursorLocked = false;
    float frameDelta = 0.0f;
    uint32_t keysQueued = 0;  // one bit per Key
    uint32_t keysDown = 0;
    FrameTap tap;
};
static_assert(static_cast<int>(Key::Count) <= 32, "one bit per key");

void Input::QueueKeyDown(Key key) {
    if (key >= Key::Count) return;
    S().keysQueued |= 1u << static_cast<unsigned>(key);
}

void Input::QueueKeys(uint32_t mask) {
    S().keysQueued |= mask & ((1u << static_cast<unsigned>(Key::Count)) - 1u);
}

void Input::SetFrameTap(FrameTap tap) {
    S().tap = std::move(tap);
}

bool Input::GetKeyDown(Key key) {
    return key < Key::Count && (S().keysDown >> static_cast<unsigned>(key)) & 1u;
}

Input::State& Input::S() {
    return World::Current().Service<State>();
}

int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}

const std::vector<Touch>& Input::touches() {
    return S().touches;
}

ITouchSource* Input::source() {
    return S().source.get();
}

void Input::SetPointerOverUiTest(PointerOverUiTest test) {
    S().overUiTest = test;
}

bool Input::IsPointerOverUi(int pointerId) {
    const PointerOverUiTest test = S().overUiTest;
    return test ? test(pointerId) : false;
}

void Input::SetUiCaptureTest(UiCaptureTest test) {
    S().captureTest = test;
}

bool Input::cursorLocked() {
    return S().cursorLocked;
}

const Touch& Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount()) {
        static Touch none{.fingerId = -1, .phase = TouchPhase::Canceled};
        Log::Error("Input.GetTouch: index " + std::to_string(index) + " is out of range (touch count " +
                   std::to_string(touchCount()) + ")");
        return none;
    }
    return S().touches[static_cast<size_t>(index)];
}

const Touch* Input::FindTouch(int fingerId) {
    for (const Touch& t : S().touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

PointerState Input::primaryPointer() {
    PointerState p;
    if (S().touches.empty()) return p;
    const Touch& t = S().touches.front();
    p.fingerId = t.fingerId;
    p.position = t.position;
    p.down = t.IsDown();
    p.pressedThisFrame = t.phase == TouchPhase::Began;
    p.releasedThisFrame = !t.IsDown();
    return p;
}

void Input::SetSource(std::shared_ptr<ITouchSource> source) {
    // Taking the source away once its World is gone leaves nothing to do.
    if (!source && !World::CurrentOrNull()) return;
    State& s = S();
    s.source = std::move(source);
    if (s.source) s.source->SetCursorLocked(s.cursorLocked);
}

void Input::SetCursorLocked(bool locked) {
    S().cursorLocked = locked;
    if (S().source) S().source->SetCursorLocked(locked);
}

void Input::CancelAllTouches() {
    // Applied at the start of the next frame, after what was already held back for it.
    for (const Touch& t : S().touches)
        if (t.IsDown()) S().deferred.push_back({TouchEvent::Type::Cancel, t.fingerId, t.position});
}

void Input::Reset() {
    S().touches.clear();
    S().incoming.clear();
    S().deferred.clear();
    S().blocked.clear();
    S().transitioned.clear();
    S().source.reset();
    S().cursorLocked = false;
    S().keysQueued = S().keysDown = 0;
}

void Input::Update(float unscaledDeltaTime) {
    S().frameDelta = unscaledDeltaTime;
    S().keysDown = S().keysQueued;
    S().keysQueued = 0;
    std::erase_if(S().touches, [](const Touch& t) { return !t.IsDown(); });
    for (Touch& t : S().touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::zero;
        t.deltaTime = unscaledDeltaTime;
    }
    // Events held back last frame come first, then the new ones, in arrival order.
    S().incoming.swap(S().deferred);
    S().deferred.clear();
    const size_t held = S().incoming.size();
    if (S().source) S().source->Poll(S().incoming);
    if (S().tap)
        S().tap(unscaledDeltaTime, S().keysDown, std::span<const TouchEvent>(S().incoming).subspan(held));
    S().blocked.clear();
    S().transitioned.clear();
    for (const TouchEvent& e : S().incoming) {
        if (Has(S().blocked, e.fingerId)) {
            S().deferred.push_back(e);
            continue;
        }
        Apply(e);
    }
    S().incoming.clear();
}

void Input::Apply(const TouchEvent& e) {
    if (e.fingerId < 0) {
        Log::Warning("Input: touch event with negative finger id " + std::to_string(e.fingerId) + " ignored");
        return;
    }
    auto it = std::find_if(S().touches.begin(), S().touches.end(),
                           [&](const Touch& t) { return t.fingerId == e.fingerId; });
    Touch* touch = it == S().touches.end() ? nullptr : &*it;
    // A second phase change in one frame waits, and so does everything after it for that finger.
    if (touch && Has(S().transitioned, e.fingerId)) {
        S().blocked.push_back(e.fingerId);
        S().deferred.push_back(e);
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
            S().touches.push_back(Touch{e.fingerId, e.position, Vector2::zero, S().frameDelta, TouchPhase::Began,
                                        S().captureTest && S().captureTest(e.position)});
            S().transitioned.push_back(e.fingerId);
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
                S().blocked.push_back(e.fingerId);
                S().deferred.push_back(e);
                return;
            }
            touch->deltaPosition = touch->deltaPosition + (e.position - touch->position);
            touch->position = e.position;
            touch->phase = TouchPhase::Ended;
            S().transitioned.push_back(e.fingerId);
            return;
        case TouchEvent::Type::Cancel:
            // The platform took the finger away; where it was last is where it stays.
            if (!touch) return;
            touch->phase = TouchPhase::Canceled;
            S().transitioned.push_back(e.fingerId);
            return;
    }
}

}  // namespace engine
