#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Sound: interleaved 16-bit samples, one or two channels. A streamed clip holds its Ogg Vorbis
// bytes instead, which each voice decodes a little at a time as it plays (AudioStream).
struct AudioClip {
    int sampleRate = 0;
    int channels = 0;
    std::vector<int16_t> samples;                          // empty when streamed
    std::shared_ptr<const std::vector<uint8_t>> encoded;  // set when streamed
    size_t encodedFrames = 0;                              // a streamed clip's length

    bool streamed() const { return encoded != nullptr; }
    size_t frames() const {
        if (streamed()) return encodedFrames;
        return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
    }
    float seconds() const {
        return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0.0f;
    }
};

// Ogg Vorbis (by its "OggS" signature) or RIFF WAVE with 8- or 16-bit PCM. False with a reason in
// `error` for anything else, a truncated file or an empty sound.
bool DecodeAudio(const std::vector<uint8_t>& bytes, AudioClip& clip, std::string& error);
// As DecodeAudio, except that Ogg Vorbis longer than `streamLongerThan` seconds is streamed: its
// headers and length are checked now, and its samples decoded only while it plays.
bool ReadAudio(std::vector<uint8_t> bytes, AudioClip& clip, std::string& error, float streamLongerThan);
// Reads a file as ReadAudio does; the reason names what went wrong, not the path.
bool LoadAudioFile(const std::string& path, AudioClip& clip, std::string& error,
                   float streamLongerThan = std::numeric_limits<float>::infinity());

}  // namespace engine
