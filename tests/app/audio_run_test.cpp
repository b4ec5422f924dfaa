#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// A copy of the real assets, for a run that breaks one file of it.
std::string CopyAssets(const sy_test::TempDir& dir) {
    const char* source = std::getenv("SY_SOURCE_DIR");
    const std::string assets = dir.File("assets");
    fs::copy(std::string(source ? source : ".") + "/assets", assets, fs::copy_options::recursive);
    return assets;
}

// RMS of the 16-bit samples after the "data" tag of a wave file; -1 when there is no such file.
double WaveRms(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return -1.0;
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const size_t data = bytes.find("data");
    if (data == std::string::npos) return -1.0;
    double sum = 0.0;
    size_t n = 0;
    for (size_t at = data + 8; at + 2 <= bytes.size(); at += 2, ++n) {
        int16_t s;
        std::memcpy(&s, bytes.data() + at, 2);
        sum += double(s) * s;
    }
    return n ? std::sqrt(sum / double(n)) : 0.0;
}

// A windowed run plays through OpenAL, here into OpenAL Soft's wave-file writer; --mute opens no
// sound device at all.
TEST(AudioRun, AWindowedRunIsHeardAndAMutedOneIsNot) {
    sy_test::TempDir dir;
    const std::string out = dir.File("out.wav");
    setenv(
        "ALSOFT_CONF",
        dir.Write("alsoft.conf",
                  "[general]\ndrivers=wave\nchannels=stereo\nsample-type=int16\n[wave]\nfile=" + out + "\n")
            .c_str(),
        1);
    const sy_test::ProgramResult muted = sy_test::RunStorageYardWindowed(
        "--autoplay --frames 120 --mute --seed 7 --data-dir '" + dir.File("muted") + "'");
    EXPECT_EQ(muted.code, 0) << muted.out;
    EXPECT_FALSE(fs::exists(out)) << "a muted run opened a sound device";

    const sy_test::ProgramResult heard = sy_test::RunStorageYardWindowed(
        "--autoplay --frames 240 --seed 7 --verbose --data-dir '" + dir.File("heard") + "'");
    unsetenv("ALSOFT_CONF");
    ASSERT_EQ(heard.code, 0) << heard.out;
    EXPECT_NE(heard.out.find("[Audio] "), std::string::npos) << "the device is named (--verbose): " << heard.out;
    EXPECT_GT(WaveRms(out), 100.0) << "the music and the first steps reached the device";
}

// A sound file that is missing is reported once, with its name, and the game plays on; audio data
// the manager cannot play stops start-up like any other broken data.
TEST(AudioRun, AMissingSoundFilePlaysOnAndBrokenAudioDataStopsStartUp) {
    sy_test::TempDir dir;
    const std::string assets = CopyAssets(dir);
    fs::remove(assets + "/audio/pickup.ogg");
    const sy_test::ProgramResult missing = sy_test::RunStorageYard(
        "--headless --autoplay --levels 1 --seed 7 --data-dir '" + dir.File("a") + "'",
        "SY_ASSETS_DIR='" + assets + "'");
    EXPECT_EQ(missing.code, 0) << missing.out;
    EXPECT_NE(missing.out.find("\"levelsCompleted\":1"), std::string::npos) << missing.out;
    EXPECT_EQ(Count(missing.out, "[Audio] cannot play audio/PickUp: audio/pickup.ogg: no such file"), 1u)
        << missing.out;
    EXPECT_EQ(Count(missing.out, "[Audio]"), 1u) << "the other sounds played";

    std::ofstream(assets + "/data/audio/PickUp.json", std::ios::trunc)
        << R"({"type": "DrovaneTools.Audio.AudioData", "fields": {"file": "audio/pickup.ogg", "volume": 4}})";
    const sy_test::ProgramResult broken = sy_test::RunStorageYard(
        "--headless --frames 10 --data-dir '" + dir.File("b") + "'", "SY_ASSETS_DIR='" + assets + "'");
    EXPECT_EQ(broken.code, 1) << broken.out;
    EXPECT_NE(broken.out.find("data/audio/PickUp.json: fields.volume: 4 is out of range: allowed [0, 1]"), std::string::npos)
        << broken.out;
    EXPECT_NE(broken.out.find("cannot start: broken data in data/audio/PickUp.json"), std::string::npos)
        << broken.out;
}

}  // namespace
