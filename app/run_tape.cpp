/*
 * Records a run's input to a file, or plays such a file back and checks by state digests that the
 * game takes the same course. For a replay, LoadRecording, ReplayOptions and
 * WriteRecordedStartState turn the file into the options and the data folder to start from.
 * RunTape then goes through Open, BeforeStart, AfterStart, BeforeFrame for each frame, and Finish.
 * While recording, a tap on the input encodes each frame and a world system adds digests at frame
 * ends; while replaying, BeforeFrame supplies the recorded frames and the same system compares
 * digests. Both directions number frames from 1 in `frame_`, which is what makes their digests
 * comparable.
 */
#include "app/run_tape.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/game_state_digest.h"
#include "engine/backends/headless/simulated_clock.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/screen.h"
#include "engine/platform/write_faults.h"
#include "engine/prefs/prefs.h"
#include "toolkit/core/build_setting/build_setting.h"
#include "toolkit/sdk/drovane_internal.h"
#include "toolkit/sdk/internal/advertisement/advertisement_backend_choice.h"
#include "toolkit/sdk/internal/advertisement/advertisement_manager.h"

namespace app {
namespace {

using Drovane::Internal::Advertisement::AdvertisementBackendChoice;

// The settings a recording carries, with whether each takes a value: everything that changes what
// the run simulates. Where the run writes (--data-dir, --screenshot, --record) is never among them.
struct RecordedFlag {
    const char* name;
    bool takesValue;
};
constexpr RecordedFlag kRecordedFlags[] = {
    {"--seed", true},       {"--autoplay", false}, {"--levels", true},  {"--frames", true},
    {"--minigame", false},  {"--capture", false},  {"--mute", false},   {"--no-pool", false},
    {"--scene", true},      {"--inspector", false}, {"--build-type", true}, {"--ads", true},
};

// Matches the whole name, so "--seed=5" is not found. The pointer goes into the constant table and
// needs no owner; null means the setting does not belong in a recording.
const RecordedFlag* FindRecordedFlag(const std::string& name) {
    for (const RecordedFlag& f : kRecordedFlags)
        if (name == f.name) return &f;
    return nullptr;
}

engine::ScreenState CurrentScreen() {
    engine::ScreenState s;
    s.width = engine::Screen::width();
    s.height = engine::Screen::height();
    s.dpi = engine::Screen::dpi();
    s.safeArea = engine::Screen::safeArea();
    s.hasSafeArea = true;  // the whole screen when nothing narrows it, which reads the same
    return s;
}

// Floats are compared exactly on purpose of the recording: the slightest change of density or safe
// area counts as a new screen and is written with its frame.
bool SameScreen(const engine::ScreenState& a, const engine::ScreenState& b) {
    return a.width == b.width && a.height == b.height && a.dpi == b.dpi && a.hasSafeArea == b.hasSafeArea &&
           a.safeArea.x == b.safeArea.x && a.safeArea.y == b.safeArea.y && a.safeArea.width == b.safeArea.width &&
           a.safeArea.height == b.safeArea.height;
}

void ApplyScreen(const engine::ScreenState& s) {
    engine::Screen::SetSize(s.width, s.height);
    engine::Screen::SetDpi(s.dpi);
    // The else branch matters when the screen changes during a replay: without it, the safe area
    // of the screen before would stay in force.
    if (s.hasSafeArea)
        engine::Screen::SetSafeArea(s.safeArea);
    else
        engine::Screen::ClearSafeArea();
}

void ApplyFocus(engine::World& world, bool focused) {
    // The comparison has to come before SetFocused below, which overwrites the flag it reads; the
    // other way round the world would not hear of a change.
    if (engine::Application::isFocused() != focused) world.SetFocus(focused);
    engine::Application::SetFocused(focused);
}

// The settings of this run as it resolved them: the seed drawn from the clock, the build type and ad
// backend the assets chose, so a replay on another machine or build starts the same way.
std::vector<std::string> RecordedArguments(const Options& o) {
    // A name added here must also stand in kRecordedFlags, with the right `takesValue`, or
    // ReplayOptions refuses the recording. The seed is written in every case, since a replay
    // without one is refused.
    std::vector<std::string> a = {"--seed", std::to_string(engine::Random::Seed())};
    if (o.autoplay) a.push_back("--autoplay");
    // Zero means "not given" for levels and frames, so it is left out; 3 levels become the two
    // arguments "--levels" and "3".
    if (o.levels) a.insert(a.end(), {"--levels", std::to_string(o.levels)});
    if (o.frames) a.insert(a.end(), {"--frames", std::to_string(o.frames)});
    if (o.minigame) a.push_back("--minigame");
    if (o.capture) a.push_back("--capture");
    if (o.mute) a.push_back("--mute");
    if (o.noPool) a.push_back("--no-pool");
    if (!o.scene.empty()) a.insert(a.end(), {"--scene", o.scene});
    if (o.inspector) a.push_back("--inspector");
    if (const DrovaneTools::BuildSetting* build = DrovaneTools::BuildSetting::Instance())
        a.insert(a.end(), {"--build-type", BuildTypeName(build->BuildType)});
    else if (o.buildType)
        a.insert(a.end(), {"--build-type", BuildTypeName(*o.buildType)});
    // A backend name that Parse does not know falls back to the --ads option; with neither, the
    // setting is left out of the recording.
    if (const auto kind = AdvertisementBackendChoice::Parse(DrovaneInternal::Advertisement().SdkName()))
        a.insert(a.end(), {"--ads", AdvertisementBackendChoice::Name(*kind)});
    else if (o.ads)
        a.insert(a.end(), {"--ads", AdvertisementBackendChoice::Name(*o.ads)});
    return a;
}

}  // namespace

std::shared_ptr<const engine::InputRecording> LoadRecording(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the recording " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "cannot read the recording " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    engine::InputRecordingParse parsed = engine::ParseInputRecording(bytes);
    if (!parsed.error.empty()) {
        error = "cannot replay " + path + ": " + parsed.error;
        return nullptr;
    }
    // Shared and const, because copies of the options and the RunTape hold on to this same
    // recording.
    return std::make_shared<const engine::InputRecording>(std::move(parsed.recording));
}

// `watching.replay` must already be loaded, as it is dereferenced without a check. `out` is
// written only once all checks have passed.
bool ReplayOptions(const Options& watching, Options& out, std::string& error) {
    const engine::InputRecording& r = *watching.replay;
    const std::string where = "cannot replay " + watching.replayFile + ": ";
    // Runs before ParseOptions, which knows more settings than a recording may carry, such as
    // where a run writes its files.
    for (size_t i = 0; i < r.runArguments.size(); ++i) {
        const RecordedFlag* flag = FindRecordedFlag(r.runArguments[i]);
        if (!flag) {
            error = where + "its run settings hold \"" + r.runArguments[i] + "\", which no recording holds";
            return false;
        }
        // Steps over the value so that it is not looked up as a setting: in {"--seed", "7",
        // "--autoplay"} the loop visits indices 0 and 2. A value missing at the end just ends the
        // loop, and ParseOptions gets to judge it.
        if (flag->takesValue) ++i;
    }
    const ParseResult parsed = ParseOptions(r.runArguments);
    if (!parsed.error.empty()) {
        error = where + "its run settings are refused: " + parsed.error;
        return false;
    }
    // Without a recorded seed the run would draw one of its own and part from the recording.
    if (!parsed.options.seed) {
        error = where + "its run settings have no seed";
        return false;
    }
    const engine::ScreenState& s = r.screen;
    // A density of 0 is let through, as it stands for what the display says. The safe area must
    // fit inside the screen: on a width of 540, x 0 with width 540 passes and x 1 with width 540
    // does not.
    if (s.width < kMinScreenSide || s.width > kMaxScreenSide || s.height < kMinScreenSide ||
        s.height > kMaxScreenSide || (s.dpi != 0.0f && (s.dpi < kMinDpi || s.dpi > kMaxDpi)) ||
        (s.hasSafeArea && (s.safeArea.x < 0 || s.safeArea.y < 0 || s.safeArea.width <= 0 || s.safeArea.height <= 0 ||
                           s.safeArea.x + s.safeArea.width > float(s.width) ||
                           s.safeArea.y + s.safeArea.height > float(s.height)))) {
        error = where + "its screen is not one the game runs on";
        return false;
    }
    // Must come first, since it replaces the whole of `out`; the lines after it lay the screen and
    // the caller's choices on top. The caller's `record` is not carried over, so a replay does not
    // record itself.
    out = parsed.options;
    out.screenWidth = s.width;
    out.screenHeight = s.height;
    out.dpi = s.dpi;
    if (s.hasSafeArea) out.safeArea = SafeAreaOption{s.safeArea.x, s.safeArea.y, s.safeArea.width, s.safeArea.height};
    out.headless = watching.headless;
    out.dataDir = watching.dataDir;
    out.verbose = watching.verbose;
    out.screenshot = watching.screenshot;
    out.replayFile = watching.replayFile;
    out.replay = watching.replay;
    return true;
}

std::unique_ptr<ScratchFolder> ScratchFolder::Create(std::string& error) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    std::string pattern = ((ec ? std::filesystem::path("/tmp") : base) / "storage-yard-replay-XXXXXX").string();
    // mkdtemp creates the folder and writes its unique name over the X's in `pattern`, so
    // afterwards `pattern` is the real path.
    if (!mkdtemp(pattern.data())) {
        error = "cannot make a folder to replay in (" + pattern + "): " + std::strerror(errno);
        return nullptr;
    }
    return std::unique_ptr<ScratchFolder>(new ScratchFolder(pattern));
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    // The overload with an error code is used because a destructor must not throw; a folder that
    // cannot be removed is left behind without a message.
    std::filesystem::remove_all(path_, ec);
}

bool IsEmptyFolder(const std::string& path, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return true;
    // is_directory is asked first because is_empty is also true for a regular file of zero bytes.
    // An error while looking inside yields false from is_empty, so the folder is refused.
    if (!std::filesystem::is_directory(path, ec) || !std::filesystem::is_empty(path, ec)) {
        error = "a replay plays in an empty data folder, and " + path +
                " is not one (leave out --data-dir to replay in a folder of its own)";
        return false;
    }
    return true;
}

bool WriteRecordedStartState(const engine::InputRecording& recording, std::string& error) {
    // The visit hands Set the value in its own type, so a recorded int does not turn into a float
    // or a string. The flush for all of them comes once, after the files.
    for (const engine::InputRecording::Pref& p : recording.prefs)
        std::visit([&](const auto& value) { engine::Prefs::Store().Set(p.key, value); }, p.value);
    for (const engine::InputRecording::File& f : recording.files) {
        // The parser let through only plain save-file names.
        const std::string path = engine::DataFolder::File(f.name);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(f.bytes.data(), static_cast<std::streamsize>(f.bytes.size()));
        // Closing before the check pushes out buffered bytes, so a disk that fills up at the last
        // moment still shows in the stream's state.
        out.close();
        if (!out) {
            error = "cannot write " + path + ": " + std::strerror(errno);
            return false;
        }
    }
    if (!engine::Prefs::Store().Flush()) {
        error = "cannot write the recorded preferences into " + engine::DataFolder::Path();
        return false;
    }
    return true;
}

// Looks at the world once each frame is over, before the next one's input.
class RunTape::FrameEnd final : public engine::IWorldSystem {
public:
    explicit FrameEnd(RunTape& tape) : tape_(tape) {}
    void OnPhase(engine::FramePhase phase) override {
        if (phase == engine::FramePhase::FrameEnd && tape_.world_) tape_.OnFrameEnd(*tape_.world_);
    }

private:
    RunTape& tape_;
};

// `options_` is a reference, so the Options must outlive this object. The recording itself is
// shared and stays alive on its own.
RunTape::RunTape(const Options& options)
    : options_(options), recording_(!options.record.empty()), replay_(options.replay) {}

RunTape::~RunTape() {
    // Finish clears `file_` after closing it, so this closes the file only for a run that ended
    // without Finish.
    if (file_) std::fclose(file_);
}

bool RunTape::Open(std::string& error) {
    if (!recording_) return true;
    file_ = std::fopen(options_.record.c_str(), "wb");
    if (!file_) {
        error = "cannot write the recording " + options_.record + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void RunTape::Write(const std::string& text) {
    // After the first failure nothing more is written: later frames behind a gap would be useless,
    // and the fault is reported once, not every frame.
    if (!file_ || writeFailed_ || text.empty()) return;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) {
        writeFailed_ = true;
        engine::WriteFaults::Report(options_.record, std::strerror(errno), true);
    }
}

// Has to run before the game is built, because the game may change preferences and save files
// while it starts.
void RunTape::BeforeStart() {
    if (!recording_) return;
    engine::IPrefsStore& prefs = engine::Prefs::Store();
    for (const std::string& key : prefs.Keys()) {
        engine::IPrefsStore::Value value;
        if (prefs.Get(key, value)) start_.prefs.push_back({key, value});
    }
    std::error_code ec;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(engine::DataFolder::Path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (engine::IsRecordableFileName(name) && entry.is_regular_file(ec)) names.push_back(name);
    }
    // A directory is listed in no particular order; sorting gives the same folder the same header
    // each time.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::ifstream in(engine::DataFolder::File(name), std::ios::binary);
        start_.files.push_back({name, std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>())});
    }
    start_.screen = CurrentScreen();
}

void RunTape::AfterStart(engine::World& world) {
    if (!active()) return;
    world_ = &world;
    frameEnd_ = std::make_unique<FrameEnd>(*this);
    world.AddSystem(frameEnd_.get());
    const engine::World::CurrentScope current(world);
    if (recording_) {
        // The settings wait until the game is built, because the seed and the ad backend are read
        // as the run resolved them. Preferences, files and screen are already in `start_` from
        // BeforeStart.
        start_.runArguments = RecordedArguments(options_);
        start_.windowed = !options_.headless;
        start_.clockStartMs = engine::Clock::Get().UnixMilliseconds();
        start_.utcOffsetMinutes = engine::Clock::Get().UtcOffsetMinutes();
        start_.digestEvery = kRecordedDigestEvery;
        // Frames are compared with the header's screen, so the first one carries a screen only if
        // it changed during start-up.
        lastScreen_ = start_.screen;
        Write(encoder_.Header(start_));
        engine::Input::SetFrameTap([this](float frameTime, uint32_t keys, std::span<const engine::TouchEvent> events) {
            OnFrameInput(frameTime, keys, events);
        });
    } else {
        // The recording's touches stand in for the window's and the bot's.
        touches_ = std::make_shared<engine::ScriptedTouchSource>();
        // BeforeFrame fills this source from the recording.
        engine::Input::SetSource(touches_);
    }
}

void RunTape::OnFrameInput(float frameTime, uint32_t keys, std::span<const engine::TouchEvent> events) {
    ++frame_;
    engine::InputRecording::Frame f;
    f.deltaTime = frameTime;
    f.keys = keys;
    f.touches.assign(events.begin(), events.end());
    const bool focused = engine::Application::isFocused();
    // Focus is stored only when it changes. `lastFocus_` starts empty, so the first frame always
    // carries it and a replay begins in the right state.
    if (!lastFocus_ || *lastFocus_ != focused) f.focus = focused;
    lastFocus_ = focused;
    const engine::ScreenState screen = CurrentScreen();
    if (!SameScreen(screen, lastScreen_)) f.screen = screen;
    lastScreen_ = screen;
    Write(encoder_.AddFrame(f));
}

void RunTape::OnFrameEnd(engine::World& world) {
    // A world that quit has been digested before its objects went.
    if (world.isQuitting()) return;
    if (recording_) {
        // With a digest every 60 frames, frames 60, 120, 180 and so on get one.
        if (frame_ % kRecordedDigestEvery != 0) return;
        Write(encoder_.AddDigest(GameStateDigest(world)));
        // What is written so far survives a run that is killed.
        if (file_ && !writeFailed_ && std::fflush(file_) != 0) {
            writeFailed_ = true;
            engine::WriteFaults::Report(options_.record, std::strerror(errno), true);
        }
        return;
    }
    const auto& digests = replay_->digests;
    // The recording's own frame numbers decide when to compare, so a file made with another digest
    // interval still works.
    if (nextDigest_ >= digests.size() || digests[nextDigest_].frame != frame_) return;
    const std::string& recorded = digests[nextDigest_++].digest;
    // Only the first difference is kept; once the runs have parted, later digests say nothing new
    // and are not computed.
    if (partedAt_) return;
    const std::string digest = GameStateDigest(world);
    if (digest == recorded) {
        lastMatched_ = frame_;
        return;
    }
    partedAt_ = frame_;
    partedDigest_ = digest;
    partedRecorded_ = recorded;
}

bool RunTape::BeforeFrame(engine::World& world, float& frameTime, engine::SimulatedClock* clock) {
    if (replay_) {
        const auto& frames = replay_->frames;
        const engine::InputRecording::Frame* frame = nullptr;
        bool first = false;
        // A frame with repeat 3 is taken up here once, leaving 2; the next two calls reuse it
        // through `nextFrame_ - 1`, and the fourth moves on. Returning false tells the runner that
        // the recording is used up.
        if (repeatsLeft_ == 0) {
            if (nextFrame_ >= frames.size()) return false;
            frame = &frames[nextFrame_++];
            repeatsLeft_ = frame->repeat;
            first = true;
        } else {
            frame = &frames[nextFrame_ - 1];
        }
        --repeatsLeft_;
        frameTime = frame->deltaTime;
        // Focus, screen, touches and keys are applied on the first of the repeats only; the others
        // share just its frame time.
        if (first) {
            const engine::World::CurrentScope current(world);
            if (frame->focus) ApplyFocus(world, *frame->focus);
            if (frame->screen) ApplyScreen(*frame->screen);
            for (const engine::TouchEvent& e : frame->touches)
                touches_->Push(e);
            engine::Input::QueueKeys(frame->keys);
        }
        // Outside the block above, so repeats end a touch frame too, one without touches.
        touches_->EndFrame();
        ++frame_;
    }
    // Comes last so that in a replay the clock moves by the recorded time and not by the time the
    // caller passed in.
    if (clock) clock->Advance(frameTime);
    return true;
}

std::string RunTape::Finish(nlohmann::json& summary) {
    // The system is owned by this object and points back to it, so it must leave the world before
    // the tape goes; the world has to be alive still.
    if (world_) world_->RemoveSystem(frameEnd_.get());
    const std::string digest = summary.value("stateDigest", "");
    if (recording_) {
        Write(encoder_.End(digest));
        if (file_) {
            // fclose writes out what is still buffered and can therefore fail even when all
            // earlier writes went well.
            const bool closed = std::fclose(file_) == 0;
            file_ = nullptr;
            if (!closed && !writeFailed_) engine::WriteFaults::Report(options_.record, std::strerror(errno), true);
        }
        return {};
    }
    if (!replay_) return {};
    const engine::InputRecording& r = *replay_;
    summary["replay"] = {{"recordedDigest", r.finalDigest}, {"recordedFrames", r.frameCount}, {"frames", frame_}};
    std::string parted;
    // The tests run from the most telling to the least. If digests agreed at frame 120 and differ
    // at 180, the runs parted somewhere in frames 121 to 180, and 180 is what is named. Zero can
    // mean "none" because frames count from 1.
    if (partedAt_) {
        summary["replay"]["partsAtFrame"] = partedAt_;
        parted = "the replay parts from the recording at frame " + std::to_string(partedAt_) + ": its digest there is " +
                 partedDigest_ + " where the recording has " + partedRecorded_ +
                 (lastMatched_ ? " (they last agreed at frame " + std::to_string(lastMatched_) + ")"
                               : " (no earlier digest agreed)");
    } else if (frame_ != r.frameCount) {
        summary["replay"]["partsAtFrame"] = frame_;
        parted = "the replay parts from the recording at frame " + std::to_string(frame_) + ": it stopped after " +
                 std::to_string(frame_) + " frames where the recording has " + std::to_string(r.frameCount);
    } else if (digest != r.finalDigest) {
        // Reached when the lengths agree and no digest on the way differed: in a run of 130 frames
        // with digests at 60 and 120, this catches a difference in the last ten.
        summary["replay"]["partsAtFrame"] = frame_;
        parted = "the replay parts from the recording at its end, frame " + std::to_string(frame_) + ": digest " +
                 digest + " where the recording has " + r.finalDigest +
                 (lastMatched_ ? " (they last agreed at frame " + std::to_string(lastMatched_) + ")" : "");
    }
    return parted;
}

}  // namespace app
