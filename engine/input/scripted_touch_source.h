#pragma once

#include <deque>
#include <vector>

#include "engine/input/touch_source.h"

namespace engine {

// Touches from code, for tests and the autoplay bot, through the same path as real fingers.
// Events pushed since the last frame arrive in the next frame; EndFrame closes a batch so that a
// whole script can be queued ahead, one batch per frame.
//
//   auto touches = std::make_shared<ScriptedTouchSource>();
//   Input::SetSource(touches);
//   touches->Down(0, {100, 200}); world.Tick(dt);   // Began
//   touches->Move(0, {160, 200}); world.Tick(dt);   // Moved, delta (60, 0)
//   touches->Up(0, {160, 200});   world.Tick(dt);   // Ended
class ScriptedTouchSource final : public ITouchSource {
public:
    void Push(const TouchEvent& event);
    void Down(int fingerId, Vector2 position) { Push({TouchEvent::Type::Down, fingerId, position}); }
    void Move(int fingerId, Vector2 position) { Push({TouchEvent::Type::Move, fingerId, position}); }
    void Up(int fingerId, Vector2 position) { Push({TouchEvent::Type::Up, fingerId, position}); }
    void Cancel(int fingerId) { Push({TouchEvent::Type::Cancel, fingerId, {}}); }
    // The events pushed so far form one frame; later pushes go to the frame after it.
    void EndFrame();
    // Batches not yet delivered.
    size_t pendingFrames() const { return frames_.size(); }
    void Clear() { frames_.clear(); }

    void Poll(std::vector<TouchEvent>& out) override;
    void SetCursorLocked(bool locked) override { cursorLocked = locked; }
    bool cursorLocked = false;

private:
    struct Batch {
        std::vector<TouchEvent> events;
        bool closed = false;
    };
    std::deque<Batch> frames_;
};

}  // namespace engine
