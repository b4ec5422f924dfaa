#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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

Heard Measure(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const size_t data = bytes.find("data");
    Heard heard;
    if (data == std::string::npos) return heard;
    const size_t n = (bytes.size() - data - 8) / 4;
    double l = 0.0, r = 0.0;
    for (size_t i = 0; i < n; ++i) {
        int16_t s[2];
        std::memcpy(s, bytes.data() + data + 8 + 4 * i, 4);
        l += double(s[0]) * s[0];
        r += double(s[1]) * s[1];
    }
    if (n) heard = {std::sqrt(l / double(n)), std::sqrt(r / double(n))};
    return heard;
}

// Plays a tone with the given pan to the wave writer and measures both channels. OpenAL Soft reads
// its configuration once a process, so every device writes to the same file, anew each time.
Heard Play(float pan, float gain) {
    static const sy_test::TempDir dir;
    const std::string out = dir.File("out.wav");
    const std::string conf = dir.Write("alsoft.conf",
                                       "[general]\ndrivers=wave\nchannels=stereo\n"
                                       "sample-type=int16\nhrtf=false\n[wave]\nfile=" +
                                           out + "\n");
    setenv("ALSOFT_CONF", conf.c_str(), 1);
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
    return Measure(out);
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

}  // namespace
