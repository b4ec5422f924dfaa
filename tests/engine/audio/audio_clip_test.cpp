/*
 * Checks how DecodeAudio and LoadAudioFile turn bytes into an AudioClip. WAVE images built in
 * memory are decoded and compared sample by sample, broken ones must be refused with a fitting
 * reason, and the .ogg files under assets/audio must all load. Each decode gets a fresh clip and
 * error string, so nothing carries over between cases. The asset folder is found through
 * SY_SOURCE_DIR, or from the working directory when that is unset.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "support/wave_file.h"

namespace {

// Goes by the string's length, not by a terminator, so the zero bytes inside a WAVE image are
// kept.
std::vector<uint8_t> Bytes(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

TEST(AudioClip, WaveFilesDecodeToSixteenBitSamples) {
    // Six samples make whole frames for one channel (6) and for two (3). Both ends of the 16-bit
    // range are in; 32767 is 0x7FFF, so with its low byte cut it comes back as 0x7F00 = 32512.
    const std::vector<int16_t> samples{0, 16384, -16384, 32767, -32768, 256};
    const struct {
        int channels;
        int bits;
        std::vector<int16_t> expected;
    } cases[] = {
        {1, 16, samples},
        {2, 16, samples},
        // 8-bit keeps the top byte only.
        {1, 8, {0, 16384, -16384, 32512, -32768, 256}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels, " + std::to_string(c.bits) + " bits");
        engine::AudioClip clip;
        std::string error;
        ASSERT_TRUE(
            engine::DecodeAudio(Bytes(sy_test::WaveBytes(8000, c.channels, samples, c.bits)), clip, error))
            << error;
        EXPECT_EQ(clip.sampleRate, 8000);
        EXPECT_EQ(clip.channels, c.channels);
        EXPECT_EQ(clip.samples, c.expected);
        EXPECT_EQ(clip.frames(), samples.size() / static_cast<size_t>(c.channels));
    }
}

TEST(AudioClip, BrokenFilesAreRefusedWithAReason) {
    const std::string wave = sy_test::WaveBytes(8000, 1, sy_test::Tone(0.01f, 8000));
    std::string threeChannels = sy_test::WaveBytes(8000, 3, {1, 2, 3});
    std::string floats = wave;
    floats[20] = 3;  // format tag: IEEE float
    // The RIFF header (12 bytes) and the fmt chunk (8 + 16) fill 36 bytes, so the cut falls just
    // before the data chunk.
    std::string noData = wave.substr(0, 36);
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty", "", "the file is empty"},
        {"text", "hello, not a sound", "neither Ogg Vorbis nor WAVE"},
        {"RIFF of another kind", "RIFF\x04\0\0\0AVI ", "a RIFF file that is not WAVE"},
        {"no data chunk", noData, "WAVE without a data chunk"},
        {"float samples", floats, "WAVE that is not 8- or 16-bit PCM"},
        {"three channels", threeChannels, "WAVE with 3 channels"},
        {"no samples", sy_test::WaveBytes(8000, 1, {}), "WAVE that holds no sound"},
        {"an Ogg page with garbage", std::string("OggS") + std::string(200, '\x5a'),
         "not a readable Ogg Vorbis stream"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::AudioClip clip;
        std::string error;
        EXPECT_FALSE(engine::DecodeAudio(Bytes(c.bytes), clip, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(clip.frames(), 0u);
    }
}

TEST(AudioClip, ATruncatedDataChunkKeepsTheWholeFramesThatArePresent) {
    std::string wave = sy_test::WaveBytes(8000, 2, {1, 2, 3, 4, 5, 6});
    wave.resize(wave.size() - 3);  // the last frame loses a byte and a half
    engine::AudioClip clip;
    std::string error;
    ASSERT_TRUE(engine::DecodeAudio(Bytes(wave), clip, error)) << error;
    // Nine of the 12 data bytes are left: two whole 4-byte frames and a stray byte, which must not
    // turn into a sample.
    EXPECT_EQ(clip.samples, (std::vector<int16_t>{1, 2, 3, 4}));
}

TEST(AudioClip, EveryShippedSoundDecodes) {
    const char* source = std::getenv("SY_SOURCE_DIR");
    const std::filesystem::path folder = std::filesystem::path(source ? source : ".") / "assets/audio";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".ogg") continue;
        ++files;
        SCOPED_TRACE(entry.path().filename().string());
        engine::AudioClip clip;
        std::string error;
        ASSERT_TRUE(engine::LoadAudioFile(entry.path().string(), clip, error)) << error;
        // Mono, so that the backends can place every sound left or right.
        EXPECT_EQ(clip.channels, 1);
        EXPECT_EQ(clip.sampleRate, 22050);
        EXPECT_GT(clip.seconds(), 0.02f);
        EXPECT_LT(clip.seconds(), 20.0f);
    }
    // With no matching file the loop body would never run and the test would pass, so the count is
    // checked too. Adding or removing an .ogg file there means changing it.
    EXPECT_EQ(files, 12);
    engine::AudioClip clip;
    std::string error;
    EXPECT_FALSE(engine::LoadAudioFile((folder / "no-such.ogg").string(), clip, error));
    EXPECT_EQ(error, "no such file");
}

}  // namespace
