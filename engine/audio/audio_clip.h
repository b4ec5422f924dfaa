#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Decoded sound: interleaved 16-bit samples, one or two channels.
struct AudioClip {
    int sampleRate = 0;
    int channels = 0;
    std::vector<int16_t> samples;

    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    float seconds() const {
        return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0.0f;
    }
};

// Ogg Vorbis (by its "OggS" signature) or RIFF WAVE with 8- or 16-bit PCM. False with a reason in
// `error` for anything else, a truncated file or an empty sound.
bool DecodeAudio(const std::vector<uint8_t>& bytes, AudioClip& clip, std::string& error);
// Reads and decodes a file; the reason names what went wrong, not the path.
bool LoadAudioFile(const std::string& path, AudioClip& clip, std::string& error);

}  // namespace engine
