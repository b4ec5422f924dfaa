#pragma once

#include <vector>

#include "engine/input/touch_source.h"

namespace engine {

// Touches in the browser: every finger of the page's touch events, and the mouse's left button as one
// more finger, into the same stream the desktop and the bot feed. The page hands over positions in
// CSS pixels of the canvas (origin top-left, y down) with the canvas's CSS size; they become pixels
// of Screen, origin bottom-left, y up.
//
// The browser's touch identifiers are arbitrary; each finger gets the lowest small id that is free
// when it goes down, as on the phone platforms, so a tap and a click count the same.
class WebTouchSource final : public ITouchSource {
public:
    enum class Phase { Down, Move, Up, Cancel };
    void Touch(Phase phase, long identifier, double cssX, double cssY, double cssWidth, double cssHeight);
    void Mouse(Phase phase, double cssX, double cssY, double cssWidth, double cssHeight);
    // Fingers held when the page is hidden never report their release.
    void CancelAll();

    void Poll(std::vector<TouchEvent>& out) override;
    size_t heldFingers() const { return fingers_.size(); }

private:
    struct Finger {
        long identifier = 0;
        bool mouse = false;
        int id = 0;
    };
    void Handle(Phase phase, bool mouse, long identifier, Vector2 position);
    int FreeId() const;

    std::vector<Finger> fingers_;
    std::vector<TouchEvent> pending_;
};

}  // namespace engine
