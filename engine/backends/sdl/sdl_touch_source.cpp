/*
 * Turns SDL finger events and left-button mouse events into TouchEvents in screen pixels.
 * HandleEvent keeps a list of the fingers now down and appends what happened to a queue; Poll
 * hands the queue over in order and empties it. A finger enters the list with its down event and
 * leaves it on release or cancel, and a move or release of a finger that is not listed queues
 * nothing.
 */
#include "engine/backends/sdl/sdl_touch_source.h"

#include <SDL.h>

#include <algorithm>

#include "engine/platform/screen.h"

namespace engine {
namespace {

// Window coordinates (points, y down) to screen pixels (y up). A high-density window has more pixels
// than points; Screen holds the pixel size.
Vector2 FromWindow(Uint32 windowId, int x, int y) {
    // If the window id is unknown, w and h keep the screen size and both scales are 1. With 540
    // points across 1080 pixels, x = 100 becomes 200.
    int w = Screen::width(), h = Screen::height();
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(window, &w, &h);
    const float sx = w > 0 ? float(Screen::width()) / float(w) : 1.0f;
    const float sy = h > 0 ? float(Screen::height()) / float(h) : 1.0f;
    return {float(x) * sx, float(Screen::height()) - float(y) * sy};
}

// Finger positions run from 0 to 1 with y down, so y = 0.25 on a screen 1000 pixels high becomes
// 750.
Vector2 FromNormalised(float x, float y) {
    return {x * float(Screen::width()), (1.0f - y) * float(Screen::height())};
}

}  // namespace

int SdlTouchSource::FreeId() const {
    // The loop ends because the list is finite: with ids 0 and 2 held, the next finger gets 1.
    for (int id = 0;; ++id)
        if (std::none_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; }))
            return id;
}

// There is at most one mouse entry, so device and sdlId matter for real fingers only. The result
// points into fingers_ and must not be used after the list changes.
const SdlTouchSource::Finger* SdlTouchSource::Find(int64_t device, int64_t sdlId, bool mouse) const {
    for (const Finger& f : fingers_)
        if (f.mouse == mouse && (mouse || (f.device == device && f.sdlId == sdlId))) return &f;
    return nullptr;
}

void SdlTouchSource::Release(int64_t device, int64_t sdlId, bool mouse, TouchEvent::Type type,
                             Vector2 position) {
    const Finger* f = Find(device, sdlId, mouse);
    if (!f) return;
    // The id is read before the erase, since f points into the list being changed.
    pending_.push_back({type, f->id, position});
    fingers_.erase(fingers_.begin() + (f - fingers_.data()));
}

void SdlTouchSource::CancelAll() {
    for (const Finger& f : fingers_)
        pending_.push_back({TouchEvent::Type::Cancel, f.id, {}});
    fingers_.clear();
}

bool SdlTouchSource::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;  // the mouse, reported as itself below
            const Vector2 p = FromNormalised(e.tfinger.x, e.tfinger.y);
            const Finger* f = Find(e.tfinger.touchId, e.tfinger.fingerId, false);
            if (e.type == SDL_FINGERDOWN) {
                // A second down for a finger already held is used up without queueing another
                // touch.
                if (f) return true;
                fingers_.push_back({e.tfinger.touchId, e.tfinger.fingerId, FreeId(), false});
                pending_.push_back({TouchEvent::Type::Down, fingers_.back().id, p});
            } else if (e.type == SDL_FINGERMOTION) {
                if (f) pending_.push_back({TouchEvent::Type::Move, f->id, p});
            } else {
                Release(e.tfinger.touchId, e.tfinger.fingerId, false, TouchEvent::Type::Up, p);
            }
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            const Vector2 p = FromWindow(e.button.windowID, e.button.x, e.button.y);
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                if (Find(0, 0, true)) return true;
                fingers_.push_back({0, 0, FreeId(), true});
                pending_.push_back({TouchEvent::Type::Down, fingers_.back().id, p});
            } else {
                Release(0, 0, true, TouchEvent::Type::Up, p);
            }
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            const Finger* f = Find(0, 0, true);
            // Movement without the left button held is hovering, not a touch.
            if (!f) return false;
            pending_.push_back(
                {TouchEvent::Type::Move, f->id, FromWindow(e.motion.windowID, e.motion.x, e.motion.y)});
            return true;
        }
        case SDL_WINDOWEVENT:
            // Fingers held when the window loses focus never report their release to us.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) CancelAll();
            return false;
        case SDL_APP_WILLENTERBACKGROUND:
            CancelAll();
            return false;
        default:
            return false;
    }
}

void SdlTouchSource::Poll(std::vector<TouchEvent>& out) {
    out.insert(out.end(), pending_.begin(), pending_.end());
    pending_.clear();
}

void SdlTouchSource::SetCursorLocked(bool locked) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
}

}  // namespace engine
