#include "engine/backends/sdl/window.h"

#include <SDL.h>

#include <chrono>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"
#include "engine/prefs/prefs.h"

namespace engine {
namespace {

// Phones may stop giving the process CPU time right after going to the background, so the
// preferences are made durable in the event filter, as the event arrives (possibly on the
// system's thread); the focus change itself reaches the game through the queue.
int SDLCALL AppLifecycleFilter(void* /*userdata*/, SDL_Event* event) {
    if (event->type == SDL_APP_WILLENTERBACKGROUND || event->type == SDL_APP_TERMINATING)
        Prefs::Store().Flush();
    return 1;
}

void ChangeFocus(World& world, bool focused) {
    if (Application::isFocused() != focused) world.SetFocus(focused);
    Application::SetFocused(focused);
}

void ApplySleepTimeout(int timeout) {
    // The desktop knows only "keep the display on" and "as the system says".
    if (timeout == SleepTimeout::NeverSleep) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

}  // namespace

struct Window::Handles {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool ownsVideo = false;

    ~Handles() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error) {
    std::unique_ptr<Window> w(new Window());
    w->h_ = std::make_unique<Handles>();
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display to open a window on (") + SDL_GetError() + ")";
        return nullptr;
    }
    w->h_->ownsVideo = true;
    // Without a display SDL may fall back to a driver that shows nothing; a window nobody can see
    // is only right when it was asked for (tests, servers set SDL_VIDEODRIVER).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    const bool invisible =
        driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (invisible && !(requested && SDL_strcasecmp(requested, driver) == 0)) {
        error =
            std::string("no display to open a window on (SDL found only its '") + driver + "' video driver)";
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    w->h_->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     settings.width, settings.height, flags);
    if (!w->h_->window) {
        error = std::string("cannot create a window (") + SDL_GetError() + ")";
        return nullptr;
    }
    w->h_->context = SDL_GL_CreateContext(w->h_->window);
    if (!w->h_->context) {
        error = std::string("cannot create an OpenGL ES 3.0 context (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->h_->window, w->h_->context);
    // Frames are paced by the loop itself, so the same target frame rate holds with and without
    // a display that syncs.
    SDL_GL_SetSwapInterval(0);

    float ddpi = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(w->h_->window);
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f)
        w->dpi_ = ddpi;

    SDL_SetEventFilter(&AppLifecycleFilter, nullptr);
    Screen::SetSleepHook(&ApplySleepTimeout);
    ApplySleepTimeout(Screen::sleepTimeout());
    w->SyncScreen();
    return w;
}

Window::~Window() {
    SDL_SetEventFilter(nullptr, nullptr);
    Screen::SetSleepHook(nullptr);
}

int Window::drawableWidth() const {
    int wpx = 0, hpx = 0;
    SDL_GL_GetDrawableSize(h_->window, &wpx, &hpx);
    return wpx;
}

int Window::drawableHeight() const {
    int wpx = 0, hpx = 0;
    SDL_GL_GetDrawableSize(h_->window, &wpx, &hpx);
    return hpx;
}

void Window::SyncScreen() {
    int wpx = 0, hpx = 0;
    SDL_GL_GetDrawableSize(h_->window, &wpx, &hpx);
    if (wpx > 0 && hpx > 0 && (wpx != Screen::width() || hpx != Screen::height())) Screen::SetSize(wpx, hpx);
    Screen::SetDpi(dpiOverride_ > 0.0f ? dpiOverride_ : dpi_);
}

bool Window::PumpEvents(World& world) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (listener_) listener_(e);
        if (e.type == SDL_QUIT) {
            quitRequested_ = true;
        } else if (e.type == SDL_APP_WILLENTERBACKGROUND) {
            ChangeFocus(world, false);
        } else if (e.type == SDL_APP_DIDENTERFOREGROUND) {
            ChangeFocus(world, true);
        } else if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) ChangeFocus(world, true);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ChangeFocus(world, false);
        }
    }
    SyncScreen();
    return !quitRequested_;
}

void Window::Swap() {
    SDL_GL_SwapWindow(h_->window);
}

RunStats Window::Run(World& world, uint64_t frames) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const double simStart = world.time().time;
    RunStats stats;
    auto last = Clock::now();
    while ((frames == 0 || stats.frames < frames) && !world.isQuitting()) {
        const auto frameStart = Clock::now();
        if (!PumpEvents(world)) break;
        // The first frame has no previous one to measure from.
        float dt = stats.frames == 0 ? 1.0f / float(Application::EffectiveFrameRate())
                                     : std::chrono::duration<float>(frameStart - last).count();
        last = frameStart;
        if (beforeFrame_ && !beforeFrame_(dt)) break;
        world.Tick(dt);
        Swap();
        ++stats.frames;

        // Sleep most of what is left of the frame, then yield until its end: sleeping is coarse.
        const auto target =
            frameStart + std::chrono::duration_cast<Clock::duration>(
                             std::chrono::duration<double>(1.0 / Application::EffectiveFrameRate()));
        if (target - Clock::now() > std::chrono::milliseconds(2))
            std::this_thread::sleep_until(target - std::chrono::milliseconds(1));
        while (Clock::now() < target)
            std::this_thread::yield();
    }
    stats.simSeconds = world.time().time - simStart;
    stats.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    return stats;
}

}  // namespace engine
