#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/backends/sdl/window.h"
#include "engine/math/matrix4x4.h"
#include "engine/render/render_frame.h"
#include "support/gl_driver.h"

// What the GL pixel tests share: a hidden window to draw in, and the camera most of them look
// through.
namespace sy_test {

// A hidden window of this size with the offscreen (EGL) driver, or with X when a display is there;
// null, with `error` saying what each driver answered, when neither starts. The driver's libraries
// stay loaded (KeepGlDriverLoaded).
inline std::unique_ptr<engine::Window> OpenHiddenGlWindow(int width, int height, std::string& error) {
    engine::WindowSettings settings;
    settings.width = width;
    settings.height = height;
    settings.hidden = true;
    std::unique_ptr<engine::Window> window = engine::Window::Open(settings, error);
    if (!window && std::getenv("DISPLAY")) {
        std::string second;
        setenv("SDL_VIDEODRIVER", "x11", 1);
        window = engine::Window::Open(settings, second);
        if (!window) error = "offscreen EGL: " + error + "; X: " + second;
    }
    if (window) KeepGlDriverLoaded();
    return window;
}

// A view of the whole window from 5 units in front of the origin, looking at it along +z, with a
// 60 degree perspective: the origin is the middle of the frame and +x is to the right.
inline engine::CameraView MakeView(int width, int height, engine::Color background) {
    engine::CameraView view;
    view.width = width;
    view.height = height;
    view.background = background;
    view.view = engine::Matrix4x4::Scale({1, 1, -1}) * engine::Matrix4x4::Translate({0, 0, -5}).inverse();
    view.projection =
        engine::Matrix4x4::Perspective(60.0f, static_cast<float>(width) / static_cast<float>(height), 0.3f, 100.0f);
    return view;
}

}  // namespace sy_test
