#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/fnv1a.h"
#include "engine/input/touch.h"
#include "engine/platform/screen.h"

namespace engine {

// A run's input, frame by frame, with what it started from and the digests it went through: enough
// to play the run again and see whether it ends where it ended (docs/data-formats.md has the format).
struct InputRecording {
    static constexpr int kVersion = 1;
    static constexpr std::string_view kMagic = "storage-yard-recording";

    struct Frame {
        float deltaTime = 0.0f;  // the unscaled time the frame was ticked with
        uint32_t keys = 0;       // keys queued for the frame, one bit per Key
        std::vector<TouchEvent> touches;
        std::optional<bool> focus;          // the application's focus changed before this frame
        std::optional<ScreenState> screen;  // the screen changed before this frame
        // How many frames in a row are this one: frames without input and with the frame time of
        // the one before are kept once, so a long idle stretch costs one entry.
        uint64_t repeat = 1;
    };
    struct Pref {
        std::string key;
        std::variant<int, float, std::string> value;
    };
    struct File {
        std::string name;  // a plain name in the data folder, see IsRecordableFileName
        std::string bytes;
    };
    struct Digest {
        uint64_t frame = 0;  // taken after this frame (counted from 1)
        std::string digest;
    };

    std::vector<std::string> runArguments;  // the program options the run was started with
    bool windowed = false;                  // the run had a window (which changes what it builds)
    ScreenState screen;                     // the screen when the run began
    int64_t clockStartMs = 0;               // the wall clock at the first frame, Unix milliseconds
    int utcOffsetMinutes = 0;
    std::vector<Pref> prefs;  // the preferences when the run began
    std::vector<File> files;  // the save files when the run began
    uint64_t digestEvery = 0;
    std::vector<Frame> frames;
    uint64_t frameCount = 0;      // the frames' repeats added up
    std::vector<Digest> digests;  // in frame order
    std::string finalDigest;      // the world where the run stopped
};

// Save files a recording may carry: "<name>.save" with no folder part, nothing hidden, and only
// letters, digits, '-', '_' and '.' in the name, so a recording cannot name a file elsewhere.
bool IsRecordableFileName(std::string_view name);

// Builds the text of a recording piece by piece, in the order the file holds it, so a running
// program can write its recording as it goes. Every piece returned goes into the file in turn.
class InputRecordingEncoder {
public:
    // Everything up to the first frame.
    std::string Header(const InputRecording& recording);
    // One frame (its repeats too); empty frames with the frame time of the one before are gathered
    // into one line.
    std::string AddFrame(const InputRecording::Frame& frame);
    // After `frame` frames (the frames given so far).
    std::string AddDigest(const std::string& digest);
    // The last piece: the frame count, the final digest and the file's checksum.
    std::string End(const std::string& finalDigest);
    uint64_t frames() const { return frames_; }

private:
    std::string Take(std::string text);  // counts it into the checksum
    std::string FlushWait();

    uint64_t checksum_ = kFnv1aOffset;
    uint64_t frames_ = 0;
    uint64_t waiting_ = 0;  // empty frames not written yet
    std::optional<float> lastDeltaTime_;
    std::optional<ScreenState> lastScreen_;
};

// The whole text of a recording.
std::string EncodeInputRecording(const InputRecording& recording);

struct InputRecordingParse {
    InputRecording recording;
    std::string error;  // empty when the bytes are a whole, undamaged recording this build reads
};

// Reads a recording from its bytes. Anything else (another file, another version, a damaged or
// truncated recording) gives an error naming the line and what is wrong with it.
InputRecordingParse ParseInputRecording(std::string_view bytes);

}  // namespace engine
