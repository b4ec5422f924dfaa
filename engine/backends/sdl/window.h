#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/run_stats.h"
#include "engine/scene/world.h"

union SDL_Event;

namespace engine {

struct WindowSettings {
    std::string title = "Storage Yard";
    int width = 540;  // in pixels of the drawable; portrait by default
    int height = 960;
    bool resizable = true;
    bool hidden = false;  // for tests: a window nobody sees still renders
};

// The desktop (and phone) window: SDL2 with one OpenGL ES 3.0 context, high-density aware. It
// keeps the Screen service in step with the drawable size, turns focus and quit into the
// world's events and paces frames to the target frame rate.
class Window {
public:
    // Null with `error` saying what is missing (no display, no ES 3 context).
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    int drawableWidth() const;
    int drawableHeight() const;
    // Dots per inch, 0 when the display does not say (Xvfb, offscreen).
    float displayDpi() const { return dpi_; }

    // Every SDL event goes to the listener (touch input) before the window handles it.
    void SetEventListener(std::function<void(const SDL_Event&)> listener) { listener_ = std::move(listener); }
    // Handles pending events; false once the user or the system asked to quit.
    bool PumpEvents(World& world);
    void Swap();
    bool quitRequested() const { return quitRequested_; }

    // Runs the world frame by frame with real time, paced to Application's target frame rate,
    // until `frames` frames (0: no limit), a quit request or the world quitting.
    RunStats Run(World& world, uint64_t frames);

    // Called before each frame of Run, after the window's events, with the measured frame time,
    // which it may change (a replay gives each frame its recorded time); returning false ends the
    // run before that frame. Empty: none.
    using BeforeFrame = std::function<bool(float& frameTime)>;
    void SetBeforeFrame(BeforeFrame beforeFrame) { beforeFrame_ = std::move(beforeFrame); }

    // Screen sizes that the flags set (--dpi) win over what the display says.
    void SetDpiOverride(float dpi) { dpiOverride_ = dpi; }

private:
    Window() = default;
    void SyncScreen();

    struct Handles;
    std::unique_ptr<Handles> h_;
    float dpi_ = 0.0f;
    float dpiOverride_ = 0.0f;
    bool quitRequested_ = false;
    std::function<void(const SDL_Event&)> listener_;
    BeforeFrame beforeFrame_;
};

}  // namespace engine
