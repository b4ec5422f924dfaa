#pragma once

#include <string>

#include "engine/data/reflection.h"
#include "engine/math/rect.h"
#include "toolkit/core/design_patterns/singleton_auto_initialize.h"

namespace DrovaneTools {

// What the game runs on, created at start-up: the screen's size, density and safe area, the
// platform, the memory class, and whether frames come too slowly for the full show (low end).
class Device final : public SingletonAutoInitialize<Device> {
public:
    // Frames measured for the low-end flag: the last ones, after the start-up frames.
    static constexpr int kFrameWindow = 120;
    static constexpr int kStartupFrames = 30;
    // Slower than 40 frames a second on average over the window: low end.
    static constexpr float kLowEndFrameSeconds = 1.0f / 40.0f;

    struct Metrics {
        int screenWidth = 0;
        int screenHeight = 0;
        float dpi = 0.0f;  // 0: unknown
        engine::Rect safeArea;
        std::string platform;     // the build settings' platform ("Android", "iOs"), "unknown" without
        std::string host;         // what runs the build: "desktop", "web", "android", "ios"
        int memoryMB = 0;         // physical memory; 0: unknown
        std::string memoryClass;  // "low" (< 2 GB), "medium" (< 4 GB), "high", "unknown"
        float frameMilliseconds = 0.0f;  // average unscaled frame time of the window; 0 until measured
        bool lowEnd = false;
    };

    // Now. The frame figures are the run's, kept when the Device object is gone (after quitting).
    static Metrics Current();
    static std::string MemoryClass(int memoryMB);
    // From a window of frame times: low end when the average is above kLowEndFrameSeconds.
    static bool IsLowEnd(float averageFrameSeconds) { return averageFrameSeconds > kLowEndFrameSeconds; }

    // Shown by the debug inspector, refreshed every frame.
    std::string screen;
    std::string safeArea;
    std::string platform;
    std::string memory;
    float frameMilliseconds = 0.0f;
    bool lowEnd = false;

    static void Reflect(engine::TypeBuilder<Device>& t);

protected:
    void OnCreate() override;
    void Update() override;

private:
    // What the texts were made from.
    struct Shown {
        int screenWidth = 0, screenHeight = 0;
        float dpi = 0.0f;
        engine::Rect safeArea;
        int platform = -1;  // -1: no build settings
        bool operator==(const Shown&) const = default;
    };
    static Shown ShownNow();
    void Show(const Metrics& metrics);

    Shown shown_;
};

}  // namespace DrovaneTools
