/*
 * Turns the bytes of a sound file into an AudioClip, holding either decoded 16-bit samples or, for
 * a long Ogg Vorbis stream, the compressed bytes themselves. LoadAudioFile reads the file and
 * passes its bytes to ReadAudio, which probes an Ogg stream for its length and then keeps the
 * bytes or falls through to DecodeAudio. DecodeAudio picks the decoder by the first four bytes.
 * The clip is reset up front and filled only after the checks have passed, so a failed load leaves
 * it empty with the reason in `error`.
 */
#include "engine/audio/audio_clip.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine {
namespace {

// Builds the little-endian value by shifts, so `p` needs no alignment, only four readable bytes:
// 44 AC 00 00 gives 0xAC44, which is 44100.
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

bool DecodeVorbis(const std::vector<uint8_t>& bytes, AudioClip& clip, std::string& error) {
    int channels = 0, rate = 0;
    short* out = nullptr;
    // The count is per channel and negative on failure. The decoder allocates `out` with malloc,
    // so each return below has to free it.
    const int frames =
        stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &out);
    if (frames <= 0 || !out) {
        std::free(out);
        error = frames == 0 ? "the Ogg Vorbis stream holds no sound" : "not a readable Ogg Vorbis stream";
        return false;
    }
    if (channels < 1 || channels > 2 || rate <= 0) {
        std::free(out);
        error = "Ogg Vorbis with " + std::to_string(channels) + " channels (1 or 2 are played)";
        return false;
    }
    clip.sampleRate = rate;
    clip.channels = channels;
    clip.samples.assign(out, out + static_cast<size_t>(frames) * static_cast<size_t>(channels));
    std::free(out);
    return true;
}

// The stream's format and length from its headers and last page, without decoding it.
bool ProbeVorbis(const std::vector<uint8_t>& bytes, int& channels, int& rate, size_t& frames, std::string& error) {
    int code = 0;
    stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &code, nullptr);
    if (!v) {
        error = "not a readable Ogg Vorbis stream";
        return false;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    channels = info.channels;
    rate = static_cast<int>(info.sample_rate);
    const unsigned length = stb_vorbis_stream_length_in_samples(v);
    // No length (no page says where it ends): 0, and the caller decodes it whole instead.
    frames = length == 0xffffffffu ? 0 : length;
    // Closed before the format check so that both outcomes release the decoder; `info` is a copy
    // and outlives it.
    stb_vorbis_close(v);
    if (channels < 1 || channels > 2 || rate <= 0) {
        error = "Ogg Vorbis with " + std::to_string(channels) + " channels (1 or 2 are played)";
        return false;
    }
    return true;
}

bool DecodeWave(const std::vector<uint8_t>& bytes, AudioClip& clip, std::string& error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "a RIFF file that is not WAVE";
        return false;
    }
    const uint8_t* fmt = nullptr;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t at = 12;
    // Walks the chunks, each an 8-byte header and its body, and only remembers where they are, so
    // format and data may come in either order. The condition also keeps `available` from wrapping
    // below zero.
    while (at + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + at;
        const size_t size = U32(chunk + 4);
        const size_t available = bytes.size() - at - 8;
        // The fields read later reach up to byte 15 of the body, hence at least 16 bytes, all of
        // them present.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16 && size <= available) fmt = chunk + 8;
        if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            // A writer that did not know the length in advance leaves it too large; take what is there.
            dataSize = size < available ? size : available;
        }
        if (size > available) break;
        // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    if (!fmt || !data) {
        error = fmt ? "WAVE without a data chunk" : "WAVE without a format chunk";
        return false;
    }
    const uint16_t format = U16(fmt);
    const int channels = U16(fmt + 2);
    // A rate too large for int turns negative here and is refused by the `rate <= 0` check.
    const int rate = static_cast<int>(U32(fmt + 4));
    const int bits = U16(fmt + 14);
    if (format != 1 || (bits != 8 && bits != 16)) {
        error = "WAVE that is not 8- or 16-bit PCM";
        return false;
    }
    if (channels < 1 || channels > 2 || rate <= 0) {
        error = "WAVE with " + std::to_string(channels) + " channels at " + std::to_string(rate) +
                " Hz (1 or 2 channels are played)";
        return false;
    }
    const size_t bytesPerFrame = static_cast<size_t>(channels) * static_cast<size_t>(bits / 8);
    // Integer division drops an incomplete last frame: 10 bytes of 16-bit stereo, at 4 bytes a
    // frame, give 2 frames.
    const size_t frames = dataSize / bytesPerFrame;
    if (frames == 0) {
        error = "WAVE that holds no sound";
        return false;
    }
    clip.sampleRate = rate;
    clip.channels = channels;
    clip.samples.resize(frames * static_cast<size_t>(channels));
    // 8-bit WAVE samples are unsigned with silence at 128, so 0 becomes -32768, 128 becomes 0 and
    // 255 becomes 32512.
    for (size_t i = 0; i < clip.samples.size(); ++i)
        clip.samples[i] = bits == 16 ? static_cast<int16_t>(U16(data + 2 * i))
                                     : static_cast<int16_t>((static_cast<int>(data[i]) - 128) * 256);
    return true;
}

}  // namespace

bool DecodeAudio(const std::vector<uint8_t>& bytes, AudioClip& clip, std::string& error) {
    clip = {};
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0)
        return DecodeVorbis(bytes, clip, error);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return DecodeWave(bytes, clip, error);
    error = bytes.empty() ? "the file is empty" : "neither Ogg Vorbis nor WAVE";
    return false;
}

bool ReadAudio(std::vector<uint8_t> bytes, AudioClip& clip, std::string& error, float streamLongerThan) {
    clip = {};
    // An infinite limit means nothing is ever streamed, so the probe is skipped and the stream is
    // opened only once, to decode it.
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0 && streamLongerThan < 1e30f) {
        int channels = 0, rate = 0;
        size_t frames = 0;
        if (!ProbeVorbis(bytes, channels, rate, frames, error)) return false;
        // Strictly longer: with a limit of 10 seconds at 44100 Hz, 441000 frames are decoded whole
        // and 441001 are streamed. An unknown length (0) is decoded whole too.
        if (frames > 0 && static_cast<double>(frames) > static_cast<double>(streamLongerThan) * rate) {
            clip.sampleRate = rate;
            clip.channels = channels;
            clip.encodedFrames = frames;
            // The move empties `bytes`, so this branch must return and not reach the decoding
            // below.
            clip.encoded = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
            return true;
        }
    }
    return DecodeAudio(bytes, clip, error);
}

bool LoadAudioFile(const std::string& path, AudioClip& clip, std::string& error, float streamLongerThan) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        clip = {};
        error = "no such file";
        return false;
    }
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ReadAudio(std::move(bytes), clip, error, streamLongerThan);
}

}  // namespace engine
