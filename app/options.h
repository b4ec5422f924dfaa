#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/core/build_setting/build_setting.h"
#include "toolkit/sdk/internal/advertisement/advertisement_backend_choice.h"

namespace engine {
struct InputRecording;
}

namespace app {

// The default window is a 9:19.5 phone at half the reference size, with its notch and home strip
// kept out of the safe area (used only when neither --screen nor --safe-area is given).
constexpr int kDefaultScreenWidth = 540;
constexpr int kDefaultScreenHeight = 1170;
constexpr float kDefaultSafeAreaBottom = 34;
constexpr float kDefaultSafeAreaTop = 44;
constexpr uint64_t kDefaultHeadlessFrames = 600;
// The most --levels accepts: the persisted level counter is an int.
constexpr int kMaxLevels = 2147483647;
// Screens the game can be played on: below these sides the yard and its menus no longer fit, and the
// joystick, sized in centimetres through the density, would be a dot or wider than any screen.
constexpr int kMinScreenSide = 80;
constexpr int kMaxScreenSide = 16384;
constexpr float kMinDpi = 50.0f;
constexpr float kMaxDpi = 1200.0f;

// Pixels, origin bottom-left.
struct SafeAreaOption {
    float x = 0, y = 0, width = 0, height = 0;
};

struct Options {
    bool headless = false;
    bool help = false;
    uint64_t frames = 0;    // 0 when not given: until the game quits (headless: kDefaultHeadlessFrames)
    uint64_t levels = 0;    // 0: no limit; else stop once this many levels are completed
    bool autoplay = false;  // a bot plays through scripted touches
    bool minigame = false;  // opens the estimation minigame on the first item after start-up
    std::optional<uint64_t> seed;
    std::string dataDir;  // empty: the platform's per-user folder
    // The screen: a window of this many pixels (default 540 x 1170), its density, a simulated notch.
    int screenWidth = 0;  // 0: the default size
    int screenHeight = 0;
    float dpi = 0.0f;  // 0: what the display says
    std::optional<SafeAreaOption> safeArea;
    std::string screenshot;  // a PNG of the last frame, written at exit
    std::string scene;       // an example scene to open instead of the game; empty: the game
    // Stands in for the build settings asset's build type for this run; empty: what the asset says.
    std::optional<DrovaneTools::BuildType> buildType;
    // A run for recording footage: a UA build (no ads) with the tutorial hand over the screen.
    bool capture = false;
    // Opens the debug inspector at start (development builds only).
    bool inspector = false;
    // No sound in this run, whatever the sound settings say (they stay as they are).
    bool mute = false;
    // Every log message on the terminal; otherwise only warnings and errors reach it.
    bool verbose = false;
    // --no-pool: objects are instantiated and destroyed instead of pooled (to measure the pools).
    bool noPool = false;
    // --ads: the ad backend for this run instead of the one the SDK constants name.
    std::optional<Drovane::Internal::Advertisement::AdvertisementBackendKind> ads;
    // --record FILE: the run's input and digests go to FILE, to be played again with --replay.
    std::string record;
    // --replay FILE: the run is the one FILE recorded; its settings come from the recording, which
    // the program loads into `replay` before the run.
    std::string replayFile;
    std::shared_ptr<const engine::InputRecording> replay;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the arguments were understood
};

// The name the build settings file and --build-type use for a build type.
std::string BuildTypeName(DrovaneTools::BuildType type);

ParseResult ParseOptions(const std::vector<std::string>& args);
// The options, the sub-commands, the default data folder and what a headless run prints.
std::string UsageText();

}  // namespace app
