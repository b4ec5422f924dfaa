/*
 * Measures the screen, memory, platform and recent frame times and turns them into what the debug
 * inspector shows. Update adds a frame time to a window held per World, then compares a cheap
 * snapshot of screen and build platform with the one behind the present texts. A difference
 * rebuilds everything through Current and Show; otherwise just the two frame figures are
 * refreshed. Current is static and reads the same window, so it needs no Device object.
 */
#include "toolkit/core/device/device.h"

#include <array>
#include <cstdio>

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

#include "engine/core/time.h"
#include "engine/platform/screen.h"
#include "engine/scene/world_local.h"
#include "toolkit/core/build_setting/build_setting.h"
#include "toolkit/tessel/tessel.h"

namespace DrovaneTools {

namespace {

// The run's frame times, per World, so the figures outlive the component.
struct FrameWindow {
    std::array<float, Device::kFrameWindow> seconds{};
    int seen = 0;  // frames counted, start-up frames included
    int filled = 0;
    int next = 0;
    float sum = 0.0f;

    // A ring with a running sum, so a frame costs one subtraction and one addition, not a pass
    // over the window. Frames 1 to 30 are dropped, frame 31 fills slot 0 and frame 150 the last
    // slot; frame 151 takes slot 0's old value out of the sum before overwriting it.
    void Add(float dt) {
        if (++seen <= Device::kStartupFrames) return;
        if (filled == Device::kFrameWindow)
            sum -= seconds[static_cast<size_t>(next)];
        else
            ++filled;
        seconds[static_cast<size_t>(next)] = dt;
        sum += dt;
        next = (next + 1) % Device::kFrameWindow;
    }
    float Average() const { return filled ? sum / static_cast<float>(filled) : 0.0f; }
};
engine::WorldLocal<FrameWindow> frames;

int PhysicalMemoryMB() {
#if defined(_SC_PHYS_PAGES) && defined(_SC_PAGESIZE)
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long size = sysconf(_SC_PAGESIZE);
    // sysconf gives -1 on failure, which ends as 0. The product is widened because a 32-bit long
    // would overflow: 1048576 pages of 4096 bytes make 4096 MB.
    if (pages > 0 && size > 0)
        return static_cast<int>(static_cast<long long>(pages) * size / (1024 * 1024));
#endif
    return 0;
}

const char* Host() {
#if defined(__EMSCRIPTEN__)
    return "web";
#elif defined(__ANDROID__)
    return "android";
#elif defined(__APPLE__) && defined(TARGET_OS_IPHONE)
    return "ios";
#else
    return "desktop";
#endif
}

}  // namespace

// A limit belongs to the class above it: 2047 is low, 2048 medium, 4096 high.
std::string Device::MemoryClass(int memoryMB) {
    if (memoryMB <= 0) return "unknown";
    if (memoryMB < 2048) return "low";
    if (memoryMB < 4096) return "medium";
    return "high";
}

Device::Metrics Device::Current() {
    Metrics m;
    m.screenWidth = engine::Screen::width();
    m.screenHeight = engine::Screen::height();
    m.dpi = engine::Screen::dpi();
    m.safeArea = engine::Screen::safeArea();
    const BuildSetting* build = BuildSetting::Instance();
    m.platform = !build ? "unknown" : build->Platform == DrovaneTools::Platform::Android ? "Android" : "iOs";
    m.host = Host();
    m.memoryMB = PhysicalMemoryMB();
    m.memoryClass = MemoryClass(m.memoryMB);
    const FrameWindow& window = frames;
    m.frameMilliseconds = window.Average() * 1000.0f;
    // Judged from the first measured frame on, without waiting for a full window: an average of
    // 0.030 s gives true.
    m.lowEnd = window.filled > 0 && IsLowEnd(window.Average());
    return m;
}

void Device::OnCreate() {
    // The base stores this object as the instance; without the call Instance() would stay null.
    SingletonAutoInitialize<Device>::OnCreate();
    Show(Current());
}

Device::Shown Device::ShownNow() {
    const BuildSetting* build = BuildSetting::Instance();
    return {engine::Screen::width(), engine::Screen::height(), engine::Screen::dpi(), engine::Screen::safeArea(),
            build ? static_cast<int>(build->Platform) : -1};
}

void Device::Update() {
    FrameWindow& window = frames;
    // Added before the comparison, so both paths below count this frame. Unscaled time keeps slow
    // motion out of the average.
    window.Add(engine::Time::unscaledDeltaTime());
    // The texts are made again only when what they show changes: formatting them, and asking the
    // system for its memory, every frame cost more than the rest of this component.
    if (const Shown now = ShownNow(); now != shown_) {
        Show(Current());
        return;
    }
    frameMilliseconds = window.Average() * 1000.0f;
    lowEnd = window.filled > 0 && IsLowEnd(window.Average());
}

void Device::Show(const Metrics& m) {
    // Without this new snapshot Update would find the same difference again and rebuild the texts
    // every frame.
    shown_ = ShownNow();
    char text[160];
    std::snprintf(text, sizeof text, "%d x %d px, %.0f dpi", m.screenWidth, m.screenHeight, m.dpi);
    screen = text;
    std::snprintf(text, sizeof text, "%.0f, %.0f, %.0f x %.0f", m.safeArea.x, m.safeArea.y, m.safeArea.width,
                  m.safeArea.height);
    safeArea = text;
    // The two can differ: Android build settings run on a PC read "Android on desktop".
    platform = m.platform + " on " + m.host;
    std::snprintf(text, sizeof text, "%d MB (%s)", m.memoryMB, m.memoryClass.c_str());
    memory = text;
    frameMilliseconds = m.frameMilliseconds;
    lowEnd = m.lowEnd;
}

void Device::Reflect(engine::TypeBuilder<Device>& t) {
    using Tessel::Tessel;
    t.Field("screen", &Device::screen)
        .Attr(Tessel::Command("Screen size and density"))
        .Field("safeArea", &Device::safeArea)
        .Attr(Tessel::Command("Safe area: x, y, width x height, from the bottom left"))
        .Field("platform", &Device::platform)
        .Attr(Tessel::Command("Platform"))
        .Field("memory", &Device::memory)
        .Attr(Tessel::Command("Physical memory"))
        .Field("frameMilliseconds", &Device::frameMilliseconds)
        .Attr(Tessel::Command("Average frame time, milliseconds"))
        .Field("lowEnd", &Device::lowEnd)
        .Attr(Tessel::Command("Slower than 40 frames a second"));
}

}  // namespace DrovaneTools

SY_REGISTER_TYPE(DrovaneTools::Device);
SY_REGISTER_AUTO_INITIALIZE(DrovaneTools::Device);
