#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/backends/openal/openal_audio_backend.h"
#include "support/temp_dir.h"
#include "support/wave_file.h"

namespace {

// OpenAL Soft's wave-file writer stands in for a sound card: what is played is written to a file,
// read back here as 16-bit stereo.
struct Heard {
    double left = 0.0;  // RMS of each channel
    double right = 0.0;
};

// OpenAL Soft reads its configuration once a process, so every device writes to the same file,
// anew each time.
const std::string& WaveOutput() {
    static const sy_test::TempDir dir;
    static const std::string out = [] {
        const std::string file = dir.File("out.wav");
        const std::string conf = dir.Write("alsoft.conf",
                                           "[general]\ndrivers=wave\nchannels=stereo\n"
                                           "sample-type=int16\nhrtf=false\n[wave]\nfile=" +
                                               file + "\n");
        setenv("ALSOFT_CONF", conf.c_str(), 1);
        return file;
    }();
    return out;
}

// The interleaved stereo samples of the last device's file.
std::vector<int16_t> Written() {
    std::ifstream in(WaveOutput(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const size_t data = bytes.find("data");
    std::vector<int16_t> samples;
    if (data == std::string::npos) return samples;
    samples.resize((bytes.size() - data - 8) / 2);
    std::memcpy(samples.data(), bytes.data() + data + 8, samples.size() * 2);
    return samples;
}

Heard Measure(const std::vector<int16_t>& samples) {
    Heard heard;
    const size_t n = samples.size() / 2;
    double l = 0.0, r = 0.0;
    for (size_t i = 0; i < n; ++i) {
        l += double(samples[2 * i]) * samples[2 * i];
        r += double(samples[2 * i + 1]) * samples[2 * i + 1];
    }
    if (n) heard = {std::sqrt(l / double(n)), std::sqrt(r / double(n))};
    return heard;
}

// Plays a tone with the given pan to the wave writer and measures both channels.
Heard Play(float pan, float gain) {
    WaveOutput();
    {
        std::string error;
        std::unique_ptr<engine::OpenAlAudioBackend> backend = engine::OpenAlAudioBackend::Open(error);
        if (!backend) {
            ADD_FAILURE() << error;
            return {};
        }
        engine::AudioClip clip;
        clip.sampleRate = 22050;
        clip.channels = 1;
        clip.samples = sy_test::Tone(0.3f);
        const int handle = backend->AddClip(clip);
        EXPECT_GE(handle, 0);
        engine::VoiceStart start;
        start.gain = gain;
        start.pan = pan;
        const engine::VoiceId voice = backend->Play(handle, start);
        EXPECT_NE(voice, 0u);
        EXPECT_TRUE(backend->IsPlaying(voice));
        // The writer mixes in real time.
        for (int i = 0; i < 100 && backend->IsPlaying(voice); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_FALSE(backend->IsPlaying(voice)) << "a 0.3 s one-shot ends";
        backend->Update(0.0f);
    }
    return Measure(Written());
}

TEST(OpenAlBackend, APannedVoiceIsHeardOnItsSideAndASilentOneNotAtAll) {
    const Heard left = Play(-1.0f, 1.0f);
    const Heard centre = Play(0.0f, 1.0f);
    const Heard right = Play(1.0f, 1.0f);
    const Heard silent = Play(-1.0f, 0.0f);
    EXPECT_GT(left.left, 500.0) << "the tone reached the file";
    EXPECT_GT(left.left, 4.0 * left.right);
    EXPECT_GT(right.right, 4.0 * right.left);
    EXPECT_NEAR(centre.left, centre.right, 0.05 * centre.left);
    EXPECT_LT(silent.left + silent.right, 1.0);
}

// What the device wrote for a clip played for `seconds` (or to its end), from its first sound on:
// the writer starts each device at a moment of its own.
std::vector<int16_t> Recorded(const engine::AudioClip& clip, bool loop, double seconds, bool& ended,
                              engine::OpenAlAudioBackend::Feeding feeding) {
    WaveOutput();
    {
        std::string error;
        std::unique_ptr<engine::OpenAlAudioBackend> backend = engine::OpenAlAudioBackend::Open(error, feeding);
        if (!backend) {
            ADD_FAILURE() << error;
            return {};
        }
        engine::VoiceStart start;
        start.loop = loop;
        const engine::VoiceId voice = backend->Play(backend->AddClip(clip), start);
        EXPECT_NE(voice, 0u);
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until && backend->IsPlaying(voice)) {
            backend->Update(0.01f);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ended = !backend->IsPlaying(voice);
        backend->Stop(voice);
    }
    std::vector<int16_t> samples = Written();
    const auto first = std::find_if(samples.begin(), samples.end(), [](int16_t s) { return s != 0; });
    samples.erase(samples.begin(), first - (first - samples.begin()) % 2);
    return samples;
}

// A streamed clip is heard exactly as the same clip decoded whole: no gap where one buffer follows
// another or where a loop starts again, and a one-shot ends when its sound does; refilled by the
// backend's thread, or by each Update as in the browser.
TEST(OpenAlBackend, AStreamedClipSoundsAsTheWholeClipDoesAcrossBuffersAndLoops) {
    const char* source = std::getenv("SY_SOURCE_DIR");
    const std::string folder = std::string(source ? source : ".") + "/assets/audio/";
    using Feeding = engine::OpenAlAudioBackend::Feeding;
    const struct {
        const char* file;
        bool loop;
        double seconds;
        Feeding feeding;
    } cases[] = {
        {"music.ogg", false, 0.9, Feeding::Thread},          // several buffers
        {"level_complete.ogg", true, 2.3, Feeding::Thread},  // 1.09 s: more than two passes, refilled as it goes
        {"level_complete.ogg", false, 3.0, Feeding::Thread}, // ends by itself
        {"level_complete.ogg", true, 2.3, Feeding::EachUpdate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.loop ? ", looped" : "") +
                     (c.feeding == Feeding::Thread ? ", fed by a thread" : ", fed by Update"));
        engine::AudioClip whole, streamed;
        std::string error;
        ASSERT_TRUE(engine::LoadAudioFile(folder + c.file, whole, error)) << error;
        ASSERT_TRUE(engine::LoadAudioFile(folder + c.file, streamed, error, 0.0f)) << error;
        ASSERT_TRUE(streamed.streamed());
        bool wholeEnded = false, streamEnded = false;
        const std::vector<int16_t> expected = Recorded(whole, c.loop, c.seconds, wholeEnded, c.feeding);
        const std::vector<int16_t> heard = Recorded(streamed, c.loop, c.seconds, streamEnded, c.feeding);
        EXPECT_EQ(streamEnded, wholeEnded);
        EXPECT_EQ(streamEnded, !c.loop && c.seconds > whole.seconds() + 0.5);
        // Both recordings stop at a moment of their own: compare what both have, less the last
        // tenth of a second.
        const size_t common = std::min(expected.size(), heard.size());
        ASSERT_GT(common, size_t(44100 * 2 * (std::min(c.seconds, double(whole.seconds())) - 0.3)));
        const size_t compared = common - 44100 * 2 / 10;
        size_t differ = 0;
        for (size_t i = 0; i < compared; ++i)
            if (expected[i] != heard[i]) ++differ;
        EXPECT_EQ(differ, 0u) << "of " << compared << " samples";
    }
}

}  // namespace
