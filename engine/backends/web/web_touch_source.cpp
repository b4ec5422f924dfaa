/*
 * Turns page touches and mouse input into queued TouchEvents. Touch and Mouse convert the position
 * and pass it to Handle, which tracks held fingers and appends to pending_; Poll hands the queue
 * over in arrival order and empties it. Moves and releases with no matching held finger are
 * ignored, so mouse hovering produces nothing.
 */
#include "engine/backends/web/web_touch_source.h"

#include <algorithm>

#include "engine/platform/screen.h"

namespace engine {
namespace {

// With a canvas 400 CSS pixels high and a Screen height of 1200, cssY 100 scales to 300 and flips
// to 900. A zero CSS size falls back to scale 1 instead of dividing by zero.
Vector2 ToScreen(double cssX, double cssY, double cssWidth, double cssHeight) {
    const double sx = cssWidth > 0 ? double(Screen::width()) / cssWidth : 1.0;
    const double sy = cssHeight > 0 ? double(Screen::height()) / cssHeight : 1.0;
    return {float(cssX * sx), float(double(Screen::height()) - cssY * sy)};
}

}  // namespace

// With ids 0 and 2 held, the next finger gets 1.
int WebTouchSource::FreeId() const {
    for (int id = 0;; ++id)
        if (std::none_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; }))
            return id;
}

void WebTouchSource::Handle(Phase phase, bool mouse, long identifier, Vector2 position) {
    auto held = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) {
        return f.mouse == mouse && (mouse || f.identifier == identifier);
    });
    switch (phase) {
        case Phase::Down:
            if (held != fingers_.end()) return;  // a repeated press of a finger already down
            // FreeId runs before the new entry is added, so it sees only the fingers already down.
            fingers_.push_back({identifier, mouse, FreeId()});
            pending_.push_back({TouchEvent::Type::Down, fingers_.back().id, position});
            return;
        case Phase::Move:
            if (held != fingers_.end()) pending_.push_back({TouchEvent::Type::Move, held->id, position});
            return;
        case Phase::Up:
        case Phase::Cancel:
            if (held == fingers_.end()) return;
            // Queued before the erase, which invalidates held.
            pending_.push_back(
                {phase == Phase::Up ? TouchEvent::Type::Up : TouchEvent::Type::Cancel, held->id, position});
            fingers_.erase(held);
            return;
    }
}

void WebTouchSource::Touch(Phase phase, long identifier, double cssX, double cssY, double cssWidth,
                           double cssHeight) {
    Handle(phase, false, identifier, ToScreen(cssX, cssY, cssWidth, cssHeight));
}

void WebTouchSource::Mouse(Phase phase, double cssX, double cssY, double cssWidth, double cssHeight) {
    Handle(phase, true, 0, ToScreen(cssX, cssY, cssWidth, cssHeight));
}

void WebTouchSource::CancelAll() {
    // These cancels carry a default position. With the list cleared, a late release is ignored.
    for (const Finger& f : fingers_)
        pending_.push_back({TouchEvent::Type::Cancel, f.id, {}});
    fingers_.clear();
}

void WebTouchSource::Poll(std::vector<TouchEvent>& out) {
    out.insert(out.end(), pending_.begin(), pending_.end());
    pending_.clear();
}

}  // namespace engine
