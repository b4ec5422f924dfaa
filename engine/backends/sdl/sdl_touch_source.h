#pragma once

#include <cstdint>
#include <vector>

#include "engine/input/touch_source.h"

union SDL_Event;

namespace engine {

// Touches on the desktop and on phones through SDL: finger events of real touch devices, and the
// left mouse button as one more finger. The window loop owns the SDL event queue and hands every
// event to HandleEvent. SDL's own mouse-to-touch and touch-to-mouse emulation is skipped, so a
// click or a tap counts once whichever hints are set.
//
// SDL's finger ids are large and device-specific; each finger gets the lowest small id that is free
// when it goes down (the mouse is finger 0 when nothing else is down), as phone platforms number
// their touches. Positions are converted to pixels of Screen, origin bottom-left, y up.
class SdlTouchSource final : public ITouchSource {
public:
    // Returns true when the event was a pointer event that this source used.
    bool HandleEvent(const SDL_Event& event);
    void Poll(std::vector<TouchEvent>& out) override;
    void SetCursorLocked(bool locked) override;

private:
    struct Finger {
        int64_t device = 0;
        int64_t sdlId = 0;
        int id = 0;
        bool mouse = false;
    };
    int FreeId() const;
    const Finger* Find(int64_t device, int64_t sdlId, bool mouse) const;
    void Release(int64_t device, int64_t sdlId, bool mouse, TouchEvent::Type type, Vector2 position);
    void CancelAll();

    std::vector<Finger> fingers_;
    std::vector<TouchEvent> pending_;
};

}  // namespace engine
