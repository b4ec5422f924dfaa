#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

// Decodes a streamed clip (see AudioClip::encoded) a little at a time, so that a long sound costs
// its compressed bytes and one decoder instead of all its samples. Each voice has its own stream.
class AudioStream {
public:
    // Null, with the reason, when the clip is not streamed or its bytes no longer open.
    static std::unique_ptr<AudioStream> Open(const AudioClip& clip, std::string& error);
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }

    // Up to `frames` frames of interleaved samples into `out`. A looping read goes on from the
    // start after the last frame, so the sound joins up as a whole decoded loop does; a one-shot
    // gives fewer frames at its end and then 0. A damaged stream ends where it breaks (`broken()`
    // tells), and a loop of it repeats the part that decodes, unless none does.
    size_t Read(int16_t* out, size_t frames, bool loop);
    bool ended() const { return ended_; }
    bool broken() const { return broken_; }

private:
    AudioStream() = default;
    struct Decoder;

    std::shared_ptr<const std::vector<uint8_t>> bytes_;  // the decoder reads them in place
    Decoder* decoder_ = nullptr;
    int sampleRate_ = 0;
    int channels_ = 0;
    size_t frames_ = 0;    // the clip's length
    size_t position_ = 0;  // frames read since the start of this pass
    bool ended_ = false;
    bool broken_ = false;
};

}  // namespace engine
