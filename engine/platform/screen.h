#pragma once

#include "engine/math/rect.h"

namespace engine {

struct ScreenState {
    int width = 540;
    int height = 960;
    float dpi = 0.0f;
    Rect safeArea{};
    bool hasSafeArea = false;
    int sleepTimeout = -2;  // SleepTimeout::SystemSetting
};

// Values of Screen::sleepTimeout() besides a number of seconds.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

// The screen as the game sees it: size in pixels, density and the safe area. The platform layer
// (window, flags, phone insets) writes it; tests set it directly.
class Screen {
public:
    static int width() { return s_.width; }
    static int height() { return s_.height; }
    // Dots per inch; 0 when the platform does not know.
    static float dpi() { return s_.dpi; }
    // In pixels, origin bottom-left; the whole screen unless a notch or flag says otherwise.
    static Rect safeArea() {
        return s_.hasSafeArea ? s_.safeArea : Rect(0, 0, float(s_.width), float(s_.height));
    }

    static void SetSize(int width, int height) {
        s_.width = width;
        s_.height = height;
    }
    static void SetDpi(float dpi) { s_.dpi = dpi; }
    static void SetSafeArea(const Rect& area) {
        s_.safeArea = area;
        s_.hasSafeArea = true;
    }
    static void ClearSafeArea() { s_.hasSafeArea = false; }

    // Seconds of inactivity before the display dims, or one of the SleepTimeout values. The window
    // layer applies it through the hook (the desktop only knows "never" and "as the system says").
    static int sleepTimeout() { return s_.sleepTimeout; }
    static void SetSleepTimeout(int timeout) {
        s_.sleepTimeout = timeout;
        if (sleepHook_) sleepHook_(timeout);
    }
    static void SetSleepHook(void (*hook)(int timeout)) { sleepHook_ = hook; }

    static void Reset() { s_ = ScreenState{}; }

private:
    static inline ScreenState s_{};
    static inline void (*sleepHook_)(int) = nullptr;
};

}  // namespace engine
