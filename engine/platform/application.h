#pragma once

namespace engine {

// Application-wide settings and requests that the platform loop honours.
class Application {
public:
    // Frames per second the window loop paces itself to; -1 (the default) means the platform's
    // own rate (60 here). Headless runs use their fixed step and ignore it.
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    // The rate the loop actually aims for.
    static int EffectiveFrameRate() { return targetFrameRate_ > 0 ? targetFrameRate_ : 60; }

    static bool isFocused() { return focused_; }
    static void SetFocused(bool focused) { focused_ = focused; }

    // Ends the run after the current frame (the world's quit handlers run first).
    static void Quit();

    static void Reset() {
        targetFrameRate_ = -1;
        focused_ = true;
    }

private:
    static inline int targetFrameRate_ = -1;
    static inline bool focused_ = true;
};

}  // namespace engine
