#pragma once

namespace engine {

// Settings and requests of the current World's run that the platform loop honours. With no World
// current the settings read as their defaults.
class Application {
public:
    // Frames per second the window loop paces itself to; -1 (the default) means the platform's
    // own rate (60 here). Headless runs use their fixed step and ignore it.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    // The rate the loop actually aims for.
    static int EffectiveFrameRate() {
        const int fps = targetFrameRate();
        return fps > 0 ? fps : 60;
    }

    static bool isFocused();
    static void SetFocused(bool focused);

    // Ends the run after the current frame (the world's quit handlers run first).
    static void Quit();
};

}  // namespace engine
