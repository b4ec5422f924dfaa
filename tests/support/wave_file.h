/*
 * Builds WAVE files in memory for audio tests: Tone computes the samples and WaveBytes puts them
 * behind a 44-byte header, with little-endian numbers whatever the host's byte order.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace sy_test {

// The bytes of a RIFF WAVE file of PCM samples (16-bit, or 8-bit when `bits` is 8).
inline std::string WaveBytes(int rate, int channels, const std::vector<int16_t>& samples, int bits = 16) {
    std::string out;
    auto u32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&out](uint16_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>(v >> 8));
    };
    const uint32_t bytesPerSample = static_cast<uint32_t>(bits / 8);
    // samples counts single values over all channels, so stereo data is passed interleaved.
    const uint32_t dataSize = static_cast<uint32_t>(samples.size()) * bytesPerSample;
    out += "RIFF";
    // Counts what follows this field: 4 bytes of "WAVE", 24 of format chunk and 8 of data header,
    // plus the samples. 11025 mono 16-bit samples give 36 + 22050 = 22086.
    u32(36 + dataSize);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * channels) * bytesPerSample);
    u16(static_cast<uint16_t>(static_cast<uint32_t>(channels) * bytesPerSample));
    u16(static_cast<uint16_t>(bits));
    out += "data";
    u32(dataSize);
    for (int16_t s : samples) {
        // 8-bit WAVE samples are unsigned around 128: -32768 becomes 0, 0 becomes 128 and 32767
        // becomes 255.
        if (bits == 8)
            out.push_back(static_cast<char>(static_cast<uint8_t>((s >> 8) + 128)));
        else
            u16(static_cast<uint16_t>(s));
    }
    return out;
}

// A mono sine tone of `seconds` at `rate`.
inline std::vector<int16_t> Tone(float seconds, int rate = 22050, float hz = 440.0f, float level = 0.5f) {
    // A fraction of a sample is cut off; 0.5 s at 22050 gives 11025 samples.
    std::vector<int16_t> out(static_cast<size_t>(seconds * static_cast<float>(rate)));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<int16_t>(
            level * 32767.0f * std::sin(6.2831853f * hz * static_cast<float>(i) / static_cast<float>(rate)));
    return out;
}

}  // namespace sy_test
