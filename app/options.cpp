/*
 * Turns the command line into an Options value, or into an error text for the caller to print, and
 * builds the usage text. Parsing has two stages: a loop takes the flags one by one and checks each
 * value by itself, then the rules between flags run on the collected result, so the order in which
 * flags were typed does not matter to them. The first problem found ends the parse, leaving the
 * options half filled, so the error has to be looked at before the options. Scene names, build
 * types, commands and limits come from shared tables and constants, which keeps help, messages and
 * checks in step.
 */
#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "app/commands.h"
#include "engine/core/float_text.h"
#include "examples/example_scene.h"

namespace app {
namespace Examples = DrovaneTools::Examples;
namespace {

// Ends the message about an unknown scene. With scenes "a" and "b" it gives "choose one of a, b";
// the separator goes in front of every name but the first.
std::string ExampleSceneNames() {
    std::string names;
    for (const Examples::ExampleScene& e : Examples::ExampleScenes())
        names += (names.empty() ? "" : ", ") + std::string(e.name);
    return names.empty() ? "there are none yet" : "choose one of " + names;
}

// The names the build settings asset reads, so the switch and the file cannot drift apart.
const std::vector<std::pair<std::string, int64_t>>& BuildTypes() {
    return *engine::ValueTypeOf<DrovaneTools::BuildType>().enumValues();
}

// Joined with "|" because the result stands both in the usage text and in the error messages as a
// list of choices.
std::string BuildTypeNames() {
    std::string names;
    for (const auto& [name, value] : BuildTypes())
        names += (names.empty() ? "" : "|") + name;
    return names;
}

// The match is exact, including case, and out is left untouched when no name fits.
bool ParseBuildType(const std::string& text, DrovaneTools::BuildType& out) {
    for (const auto& [name, value] : BuildTypes()) {
        if (name != text) continue;
        out = static_cast<DrovaneTools::BuildType>(value);
        return true;
    }
    return false;
}

// The whole text must be digits: from_chars takes neither a sign nor leading spaces, a number too
// large for 64 bits sets ec, and "12x" stops before the end. In that last case out already holds
// 12, so callers must drop it when this returns false.
bool ParseUnsigned(const std::string& text, uint64_t& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// "WxH" with both sides in the playable range.
bool ParseSize(const std::string& text, int& w, int& h) {
    // Splits at the first "x" only: "540x960x2" leaves "960x2" as the height, which ParseUnsigned
    // then refuses.
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    uint64_t a = 0, b = 0;
    if (!ParseUnsigned(text.substr(0, x), a) || !ParseUnsigned(text.substr(x + 1), b)) return false;
    // The range is checked on the 64-bit values, before the casts to int, so a huge number cannot
    // wrap into a playable side. The outputs are written only once both sides have passed.
    const auto playable = [](uint64_t side) { return side >= kMinScreenSide && side <= kMaxScreenSide; };
    if (!playable(a) || !playable(b)) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

bool ParseFloat(const std::string& text, float& out) {
    if (text.empty()) return false;
    // NaN has to be stopped here: it compares false with everything, so range checks of the form
    // "below the minimum or above the maximum" would let it through.
    return engine::ParseFloatText(text, out) && std::isfinite(out);
}

// Reads exactly four numbers. For "0,34,540,1092" the start moves from 0 to 2, 5 and 9, just past
// each comma, and the last field runs to the end of the text. The origin may be 0, but width and
// height must be above it. Whether the area fits the screen is left to ParseOptions, which knows
// the final screen size.
bool ParseSafeArea(const std::string& text, SafeAreaOption& out) {
    float v[4];
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        // Only the first three fields end at a comma, so too few numbers fail on a missing comma
        // and a fifth one ends up in the text of the fourth field.
        const size_t comma = i < 3 ? text.find(',', start) : text.size();
        if (comma == std::string::npos || !ParseFloat(text.substr(start, comma - start), v[i])) return false;
        start = comma + 1;
    }
    if (start != text.size() + 1 || v[0] < 0 || v[1] < 0 || v[2] <= 0 || v[3] <= 0) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

}  // namespace

// A value that has no name in the table comes back as its number, so a message built from it still
// says something.
std::string BuildTypeName(DrovaneTools::BuildType type) {
    for (const auto& [name, value] : BuildTypes())
        if (value == static_cast<int64_t>(type)) return name;
    return std::to_string(static_cast<int>(type));
}

std::string UsageText() {
    std::string text =
        "usage: storage-yard [options]\n"
        "       storage-yard COMMAND [arguments]   (storage-yard help COMMAND shows its usage)\n"
        "\n"
        "options:\n"
        "  --headless      run without a window, with a fixed 1/60 s frame time\n"
        "  --frames N      stop after N frames, N at least 1 (default: a window runs until it is\n"
        "                  closed, a --headless run for " +
        std::to_string(kDefaultHeadlessFrames) +
        " frames)\n"
        "  --levels N      stop once N levels are completed; a run that ends before fails (headless\n"
        "                  without --frames: at most ten minutes of game time per level)\n"
        "  --autoplay      a bot plays the game through the touch screen (windowed too)\n"
        "  --minigame      once the first row is in, the player picks up its first item and the\n"
        "                  estimation minigame opens on it (a developer's way to look at it)\n"
        "  --seed S        seed the random generator (a run with the same seed repeats itself)\n"
        "  --data-dir DIR  keep preferences, saves and the analytics journal in DIR\n"
        "                  (default: " +
        DefaultDataDirDescription() +
        ")\n"
        "  --screen WxH    screen size in pixels, each side " + std::to_string(kMinScreenSide) + " to " +
        std::to_string(kMaxScreenSide) +
        " (default 540x1170, portrait, with a notch:\n"
        "                  safe area 0,34,540,1092)\n"
        "  --dpi D         screen density in dots per inch, " +
        std::to_string(int(kMinDpi)) + " to " + std::to_string(int(kMaxDpi)) +
        " (default: what the\n"
        "                  display says, else unknown)\n"
        "  --safe-area X,Y,W,H  simulate a notch: the safe area in pixels, origin bottom-left\n"
        "  --screenshot FILE    write the last frame as a PNG at exit (windowed runs)\n"
        "  --record FILE   write the run's settings, starting state and every frame's input to FILE\n"
        "  --replay FILE   play a recorded run again (headless or windowed) and compare its digests\n"
        "                  with the recording's; exit 1 naming the first frame where they part\n"
        "  --scene NAME    open a toolkit example scene instead of the game (listed below)\n"
        "  --build-type T  run as this kind of build, whatever the build settings say: " +
        BuildTypeNames() +
        "\n"
        "  --capture       record footage: a UA build (no ads) with a hand over the screen that\n"
        "                  follows the finger\n"
        "  --inspector     open the debug inspector at start (Development builds; F1 or a\n"
        "                  three-finger tap opens and closes it)\n"
        "  --ads B         the ad backend for this run, whatever the SDK constants say: preview\n"
        "                  (overlays to try the ad flow), simulated (a seeded mediation that loads,\n"
        "                  fills and fails like a real one) or none (every ad request fails)\n"
        "  --mute          no sound in this run (the sound settings stay as they are)\n"
        "  --verbose       print every log message on the terminal (default: only warnings and\n"
        "                  errors; the inspector's log page keeps every message either way)\n"
        "  --no-pool       instantiate and destroy money packs and buyers instead of pooling them\n"
        "  --help          show this text\n";
    text += "\nexample scenes:\n";
    if (Examples::ExampleScenes().empty()) text += "  (none yet)\n";
    for (const Examples::ExampleScene& e : Examples::ExampleScenes()) {
        // Names are padded to 14 columns so that the summaries line up. The buffer holds 255
        // characters and snprintf cuts the rest, newline included: with a name of up to 14
        // characters, a summary must stay within 237.
        char line[256];
        std::snprintf(line, sizeof line, "  %-14s %s\n", e.name, e.summary);
        text += line;
    }
    // Unlike the scenes, which get a "none yet" line, an empty command table leaves out its
    // heading altogether.
    if (!Commands().empty()) text += "\ncommands:\n";
    for (const Command& c : Commands()) {
        char line[256];
        std::snprintf(line, sizeof line, "  %-14s %s\n", c.name, c.summary);
        text += line;
    }
    text +=
        "\n"
        "A --headless run prints one line of JSON at exit: frames, levelsCompleted, level, money,\n"
        "simSeconds, wallSeconds, seed, buildType, ads (the ad backend) and stateDigest, a hash of the\n"
        "world's state (every object's name, active flag and pose, with positions rounded to 1 mm and\n"
        "rotations and scales to 1e-3; the money; the level). Runs with the same seed and frames from\n"
        "the same data give the same digest. Its wall clock follows the simulated time, from an instant\n"
        "fixed by --seed (else from now).\n";
    return text;
}

// A flag given twice keeps its last value. Asking for help does not end the parse, so a mistake
// elsewhere on the line is still reported as an error.
ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    std::vector<std::string> given;  // the flags, without their values
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Recorded before the value is consumed, so a file or folder name never lands in this
        // list. The replay check further down depends on that to compare flags alone.
        given.push_back(a);
        // Takes the next argument whatever it looks like and moves i past it, so the loop does not
        // read it as a flag: in "--frames --mute" the text "--mute" is the number that fails to
        // parse. On null the error is already set and the branch only has to return.
        auto value = [&](const std::string& what) -> const std::string* {
            if (i + 1 >= args.size()) {
                r.error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--headless") {
            r.options.headless = true;
        } else if (a == "--help" || a == "-h") {
            r.options.help = true;
        } else if (a == "--frames") {
            const std::string* v = value("a number of frames");
            if (!v) return r;
            // Zero is refused because a frame count of 0 in the options means that no limit was
            // given.
            if (!ParseUnsigned(*v, r.options.frames) || r.options.frames == 0) {
                r.error = "--frames needs a whole number above 0, not '" + *v + "'";
                return r;
            }
        } else if (a == "--levels") {
            const std::string* v = value("a number of levels");
            if (!v) return r;
            // The level counter is an int: no run can complete more levels than it holds.
            if (!ParseUnsigned(*v, r.options.levels) || r.options.levels == 0 ||
                r.options.levels > static_cast<uint64_t>(kMaxLevels)) {
                r.error = "--levels needs a whole number from 1 to " + std::to_string(kMaxLevels) + ", not '" +
                          *v + "'";
                return r;
            }
        } else if (a == "--autoplay") {
            r.options.autoplay = true;
        } else if (a == "--minigame") {
            r.options.minigame = true;
        } else if (a == "--seed") {
            const std::string* v = value("a number");
            if (!v) return r;
            // Parsed into a local first, so the optional is filled only by a valid number. Zero is
            // a seed like any other and differs from having none, which makes the program seed
            // from the clock.
            uint64_t seed = 0;
            if (!ParseUnsigned(*v, seed)) {
                r.error = "--seed needs a whole number, not '" + *v + "'";
                return r;
            }
            r.options.seed = seed;
        } else if (a == "--data-dir") {
            const std::string* v = value("a folder");
            if (!v) return r;
            // An empty name would fall back to the player's real data folder.
            if (v->empty()) {
                r.error = "--data-dir needs a folder, not an empty name";
                return r;
            }
            r.options.dataDir = *v;
        } else if (a == "--screen") {
            const std::string* v = value("a size like 540x960");
            if (!v) return r;
            if (!ParseSize(*v, r.options.screenWidth, r.options.screenHeight)) {
                r.error = "--screen needs a size like 540x960, each side from " + std::to_string(kMinScreenSide) +
                          " to " + std::to_string(kMaxScreenSide) + " pixels, not '" + *v + "'";
                return r;
            }
        } else if (a == "--dpi") {
            const std::string* v = value("a density");
            if (!v) return r;
            // Both limits are themselves allowed. The value is written into the options before the
            // range is known, which does no harm as the error makes the caller ignore them.
            if (!ParseFloat(*v, r.options.dpi) || r.options.dpi < kMinDpi || r.options.dpi > kMaxDpi) {
                r.error = "--dpi needs a density from " + std::to_string(int(kMinDpi)) + " to " +
                          std::to_string(int(kMaxDpi)) + " dots per inch, not '" + *v + "'";
                return r;
            }
        } else if (a == "--safe-area") {
            const std::string* v = value("X,Y,W,H");
            if (!v) return r;
            // Only the shape of the text is checked at this point: a --screen flag may still
            // follow, so the comparison with the screen waits until the loop is done.
            SafeAreaOption area;
            if (!ParseSafeArea(*v, area)) {
                r.error = "--safe-area needs X,Y,W,H in pixels (width and height above 0), not '" + *v + "'";
                return r;
            }
            r.options.safeArea = area;
        } else if (a == "--scene") {
            const std::string* v = value("an example scene's name");
            if (!v) return r;
            // Looking the name up now turns a typo into a usage error that lists the choices,
            // before any start-up work is done.
            if (!Examples::FindExampleScene(*v)) {
                r.error = "unknown example scene '" + *v + "' (" + ExampleSceneNames() + ")";
                return r;
            }
            r.options.scene = *v;
        } else if (a == "--build-type") {
            const std::string* v = value("a build type (" + BuildTypeNames() + ")");
            if (!v) return r;
            DrovaneTools::BuildType type{};
            if (!ParseBuildType(*v, type)) {
                r.error = "unknown build type '" + *v + "' (choose one of " + BuildTypeNames() + ")";
                return r;
            }
            r.options.buildType = type;
        } else if (a == "--inspector") {
            r.options.inspector = true;
        } else if (a == "--mute") {
            r.options.mute = true;
        } else if (a == "--verbose") {
            r.options.verbose = true;
        } else if (a == "--no-pool") {
            r.options.noPool = true;
        } else if (a == "--capture") {
            r.options.capture = true;
        } else if (a == "--ads") {
            using Drovane::Internal::Advertisement::AdvertisementBackendChoice;
            const std::string* v = value("an ad backend (preview|simulated|none)");
            if (!v) return r;
            // The parser's empty result means an unknown name, and an empty option otherwise means
            // that the flag was not given, so it must not pass silently.
            r.options.ads = AdvertisementBackendChoice::Parse(*v);
            if (!r.options.ads) {
                r.error = "unknown ad backend '" + *v + "' (choose one of preview|simulated|none)";
                return r;
            }
        } else if (a == "--record" || a == "--replay") {
            const std::string* v = value("a file name");
            if (!v) return r;
            // An empty name is how the options say that no recording or replay was asked for, so
            // accepting one would quietly drop the request.
            if (v->empty()) {
                r.error = a + " needs a file name, not an empty one";
                return r;
            }
            (a == "--record" ? r.options.record : r.options.replayFile) = *v;
        } else if (a == "--screenshot") {
            const std::string* v = value("a file name");
            if (!v) return r;
            r.options.screenshot = *v;
        } else {
            r.error = "unknown option '" + a + "'";
            return r;
        }
    }
    if (const auto& area = r.options.safeArea) {
        // A side of 0 means --screen was not given, so the default applies. On the default
        // 540x1170 screen, 0,34,540,1092 reaches up to 1126 and fits, while 0,100,540,1092 would
        // reach 1192 and is refused.
        const float w = r.options.screenWidth ? float(r.options.screenWidth) : float(kDefaultScreenWidth);
        const float h = r.options.screenHeight ? float(r.options.screenHeight) : float(kDefaultScreenHeight);
        if (area->x + area->width > w || area->y + area->height > h) {
            r.error = "--safe-area must lie inside the " + std::to_string(int(w)) + "x" +
                      std::to_string(int(h)) + " screen";
            return r;
        }
    }
    // A level count of 0 means that no limit was asked for, so the plain number serves as a flag
    // here.
    if (!r.options.scene.empty() && (r.options.autoplay || r.options.levels)) {
        r.error = "--autoplay and --levels play the game, not an example scene";
        return r;
    }
    if (r.options.capture) {
        // Footage is of a UA build; asking for another kind as well is a contradiction, not a choice.
        if (r.options.buildType && *r.options.buildType != DrovaneTools::BuildType::UA) {
            r.error = "--capture runs a UA build, not " + BuildTypeName(*r.options.buildType);
            return r;
        }
        if (!r.options.scene.empty()) {
            r.error = "--capture records the game, not an example scene";
            return r;
        }
        // Set before the inspector check below, which then also turns down --capture with
        // --inspector although no --build-type was typed.
        r.options.buildType = DrovaneTools::BuildType::UA;
    }
    // This can only judge a build type chosen on the command line. Without one the type comes from
    // the build settings, and InstallInspector makes the same check at start-up.
    if (r.options.inspector && r.options.buildType &&
        *r.options.buildType != DrovaneTools::BuildType::Development) {
        r.error = "--inspector is part of Development builds, not " + BuildTypeName(*r.options.buildType) +
                  (r.options.capture ? " (--capture runs a UA build)" : "");
        return r;
    }
    // The bot and the level limit are excluded as well as the example scenes, so the minigame is
    // opened only in a game the player controls.
    if (r.options.minigame && (!r.options.scene.empty() || r.options.autoplay || r.options.levels)) {
        r.error =
            "--minigame opens the game's minigame: it goes with neither --scene, --autoplay nor --levels";
        return r;
    }
    if (!r.options.replayFile.empty()) {
        // The recording says how the run was set up; only where and how to watch it is the caller's.
        const std::vector<std::string> allowed = {"--replay", "--headless", "--data-dir", "--verbose", "--screenshot"};
        // Compares what was typed rather than the resulting options, so a flag is refused even
        // when its value equals the default. "--replay run --seed 7" leaves "--replay" and
        // "--seed" in the list, and the message names "--seed".
        for (const std::string& flag : given) {
            if (std::find(allowed.begin(), allowed.end(), flag) == allowed.end()) {
                r.error = "--replay takes the run's settings from the recording; " + flag +
                          " cannot be given with it (only --headless, --data-dir, --verbose and --screenshot)";
                return r;
            }
        }
        if (!r.options.record.empty()) {
            r.error = "--replay and --record cannot be given together";
            return r;
        }
    }
    // Applies to replays too: --headless and --screenshot are each allowed with --replay, but not
    // both at once.
    if (r.options.headless && !r.options.screenshot.empty()) {
        r.error = "--screenshot needs a window: a --headless run draws nothing";
        return r;
    }
    return r;
}

}  // namespace app
