#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/options.h"
#include "engine/input/input_recording.h"
#include "engine/input/scripted_touch_source.h"
#include "engine/scene/world.h"

namespace engine {
class SimulatedClock;
}

namespace app {

// Frames between two digests in a recording.
constexpr uint64_t kRecordedDigestEvery = 60;

// Loads a --replay file; an error names the file and what is wrong with it.
std::shared_ptr<const engine::InputRecording> LoadRecording(const std::string& path, std::string& error);

// A replay's options: the recording's run settings over the caller's way of watching it (headless,
// data folder, verbose, screenshot). An error when the recording names a setting no recording holds.
bool ReplayOptions(const Options& watching, Options& out, std::string& error);

// A folder of its own for one run, removed with everything in it when this goes.
class ScratchFolder {
public:
    static std::unique_ptr<ScratchFolder> Create(std::string& error);
    ~ScratchFolder();
    const std::string& path() const { return path_; }

private:
    explicit ScratchFolder(std::string path) : path_(std::move(path)) {}
    std::string path_;
};

// True for a folder with nothing in it (or none yet); else false with the reason.
bool IsEmptyFolder(const std::string& path, std::string& error);

// Fills a new, empty data folder with the state the recording began from.
bool WriteRecordedStartState(const engine::InputRecording& recording, std::string& error);

// One run's recording (--record) or replay (--replay); does nothing for any other run. The runner
// makes one, hands it to the session, calls BeforeFrame before each frame and Finish at the end.
class RunTape {
public:
    explicit RunTape(const Options& options);
    ~RunTape();
    RunTape(const RunTape&) = delete;
    RunTape& operator=(const RunTape&) = delete;

    bool active() const { return recording_ || replay_; }
    // Opens the file to record to; false with the reason when it cannot be written.
    bool Open(std::string& error);
    // Before the game is built: what the run starts from (preferences, save files, the screen).
    void BeforeStart();
    // Once the game is built, before the first frame: writes the header, or puts the recording's
    // touches in place of every other touch source.
    void AfterStart(engine::World& world);
    // For the runner's frame hook. `clock` (windowed runs) is moved on by the frame's time.
    bool BeforeFrame(engine::World& world, float& frameTime, engine::SimulatedClock* clock);
    // Ends the recording with the summary's digest, or compares the replay's with the recording's and
    // adds the comparison to the summary. Empty when all is well; else what went wrong.
    std::string Finish(nlohmann::json& summary);

private:
    class FrameEnd;
    void OnFrameInput(float frameTime, uint32_t keys, std::span<const engine::TouchEvent> events);
    void OnFrameEnd(engine::World& world);
    void Write(const std::string& text);

    const Options& options_;
    bool recording_ = false;
    std::shared_ptr<const engine::InputRecording> replay_;
    std::unique_ptr<FrameEnd> frameEnd_;
    engine::World* world_ = nullptr;
    uint64_t frame_ = 0;  // frames begun

    // Recording.
    std::FILE* file_ = nullptr;
    bool writeFailed_ = false;
    engine::InputRecordingEncoder encoder_;
    engine::InputRecording start_;  // the header's content
    std::optional<bool> lastFocus_;
    engine::ScreenState lastScreen_;

    // Replay.
    std::shared_ptr<engine::ScriptedTouchSource> touches_;
    size_t nextFrame_ = 0;       // index into the recording's frames
    uint64_t repeatsLeft_ = 0;   // of the current repeated frame
    size_t nextDigest_ = 0;
    uint64_t partedAt_ = 0;  // the first frame whose digest differs; 0: none
    uint64_t lastMatched_ = 0;
    std::string partedDigest_, partedRecorded_;
};

}  // namespace app
