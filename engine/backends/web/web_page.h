#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/backends/web/web_touch_source.h"
#include "engine/platform/run_stats.h"
#include "engine/scene/world.h"

namespace engine {

// The browser page as the platform: one WebGL 2 context on the page's canvas, its touches and mouse
// into one touch source, page visibility as focus and background, the canvas's CSS size times the
// device pixel ratio as the screen, and the page's safe-area insets (CSS env()) as the safe area.
// Frames are callbacks of the browser's animation frame, not a loop: Start returns at once and the
// page keeps calling.
class WebPage {
public:
    static constexpr const char* kCanvas = "#canvas";

    // Null with `error` set when the page has no canvas or the browser no WebGL 2.
    static std::unique_ptr<WebPage> Open(std::string& error);
    ~WebPage();
    WebPage(const WebPage&) = delete;
    WebPage& operator=(const WebPage&) = delete;

    const std::shared_ptr<WebTouchSource>& touches() const { return touches_; }
    // The canvas's size, density and safe area into Screen (done before every frame).
    void SyncScreen();

    // Called once per animation frame with the time since the last one (0 for the first); returns
    // false to stop the frames.
    using FrameFunction = std::function<bool(float deltaSeconds)>;
    void Start(FrameFunction frame);
    void Stop();

    // Seconds since the page's navigation began (the browser's clock of performance.now()).
    static double SecondsSinceNavigation();
    // Seconds the page's frame callbacks took so far, all of them: what the game costs the page's
    // own thread, apart from what the GPU process does with the frames.
    static double FrameCallbackSeconds() { return callbackSeconds_; }

    // The world that hears of the page being hidden (the background) and shown again; null: none.
    void SetWorld(World* world) { world_ = world; }
    // From the page's visibility events: a hidden page has lost focus and may be closed any moment,
    // so preferences are flushed and the data folder synced at once.
    void SetVisible(bool visible);
    // Called after the preferences were flushed on hiding, to make them durable (the data folder).
    void SetOnHidden(std::function<void()> onHidden) { onHidden_ = std::move(onHidden); }

private:
    WebPage() = default;
    static void Frame(void* self);

    intptr_t context_ = 0;
    std::shared_ptr<WebTouchSource> touches_ = std::make_shared<WebTouchSource>();
    FrameFunction frame_;
    std::function<void()> onHidden_;
    World* world_ = nullptr;
    double last_ = -1.0;
    bool running_ = false;
    static inline double callbackSeconds_ = 0.0;
};

}  // namespace engine
