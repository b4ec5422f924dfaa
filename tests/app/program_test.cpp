#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/texture.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

// A windowed run through the offscreen EGL driver. The software GL driver leaks at unload, out of
// the leak checker's reach to name, so leak checking is off for these child processes only.
const char* const kOffscreen =
    "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0";

TEST(ProgramOptions, BadScreenOptionsAreNamed) {
    struct Case {
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {"--screen", "--screen needs a size"},
        {"--screen 540", "--screen needs a size like 540x960, each side from 80 to 16384 pixels, not '540'"},
        {"--screen 0x960", "not '0x960'"},
        {"--screen 540x-3", "not '540x-3'"},
        {"--screen 1x1", "not '1x1'"},
        {"--screen 540x79", "not '540x79'"},
        {"--screen 16385x960", "not '16385x960'"},
        {"--dpi abc", "--dpi needs a density from 50 to 1200 dots per inch, not 'abc'"},
        {"--dpi -20", "not '-20'"},
        {"--dpi 1e-30", "--dpi needs a density from 50 to 1200 dots per inch, not '1e-30'"},
        {"--dpi 1e30", "not '1e30'"},
        {"--dpi inf", "not 'inf'"},
        {"--safe-area 0,0,100", "--safe-area needs X,Y,W,H"},
        {"--safe-area 0,0,100,0", "width and height above 0"},
        {"--safe-area 0,0,1,1,1", "not '0,0,1,1,1'"},
        {"--screen 1080x2340 --safe-area 0,0,1080,2400", "must lie inside the 1080x2340 screen"},
        {"--safe-area 0,80,540,1100", "must lie inside the 540x1170 screen"},
        {"--headless --screenshot out.png", "--screenshot needs a window"},
        {"--screenshot", "--screenshot needs a file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const sy_test::ProgramResult r = sy_test::RunStorageYard(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("usage:"), std::string::npos);
    }
}

TEST(ProgramOptions, HelpListsTheScreenOptions) {
    const sy_test::ProgramResult r = sy_test::RunStorageYard("--help");
    EXPECT_EQ(r.code, 0);
    for (const char* option : {"--screen WxH", "--dpi D", "--safe-area X,Y,W,H", "--screenshot FILE"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

TEST(WindowedProgram, WithoutADisplayItSuggestsHeadlessOrXvfb) {
    // env -u takes the variables out of the child's environment, so the result does not depend on
    // whether the machine running the test has a display.
    const sy_test::ProgramResult r =
        sy_test::RunStorageYard("--frames 2", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("cannot open a window"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--headless"), std::string::npos);
    EXPECT_NE(r.out.find("xvfb-run"), std::string::npos);
}

TEST(WindowedProgram, HeadlessRunsWithoutAnyDisplay) {
    const sy_test::ProgramResult r =
        sy_test::RunStorageYard("--headless --frames 30 --screen 1080x2340 --safe-area 0,0,1080,2260",
                                "env -u DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("\"frames\":30"), std::string::npos) << r.out;
}

TEST(WindowedProgram, ScreenshotIsTheLastFrameAtTheRequestedSize) {
    sy_test::TempDir dir;
    const std::string png = dir.File("shot.png");
    const sy_test::ProgramResult r = sy_test::RunStorageYard(
        "--frames 5 --screen 90x160 --data-dir '" + dir.path() + "' --screenshot '" + png + "'", kOffscreen);
    // Only a window that cannot be opened skips the test. Any other failure goes on to the
    // assertion below and counts as an error.
    if (r.code != 0 && r.out.find("cannot open a window") != std::string::npos)
        GTEST_SKIP() << "the offscreen EGL driver cannot start here: " << r.out;
    ASSERT_EQ(r.code, 0) << r.out;
    std::string error;
    auto image = engine::Texture::LoadFile(png, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width(), 90);
    EXPECT_EQ(image->height(), 160);
    // The yard's grass fills the bottom rows (textures keep the bottom row first), not the
    // dark grey of a frame without a camera.
    const engine::RGBA8 ground = image->pixels()[static_cast<size_t>(3 * 90 + 45)];
    EXPECT_GT(ground.g, 120);
    // Green must be strictly above red and blue. A grey pixel has equal channels and fails here
    // however bright it is.
    EXPECT_GT(ground.g, ground.r);
    EXPECT_GT(ground.g, ground.b);

    // A picture that cannot be written must fail the run and name the path, even though the frames
    // themselves were drawn.
    const sy_test::ProgramResult bad =
        sy_test::RunStorageYard("--frames 2 --screenshot /no/such/folder/x.png", kOffscreen);
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.out.find("/no/such/folder/x.png"), std::string::npos) << bad.out;
}

}  // namespace

namespace {

// The first row from the top, in the column at `x`, of the money counter's dark pill; -1 when none.
int CounterTop(const engine::Texture& image, int x) {
    for (int row = 0; row < image.height() / 4; ++row) {
        const engine::RGBA8 p = image.pixels()[static_cast<size_t>((image.height() - 1 - row) * image.width() + x)];
        if (p.r < 70 && p.g < 70 && p.b < 90) return row;
    }
    return -1;
}

// Without --screen the window is a 9:19.5 phone whose notch is kept out of the safe area: the
// counter at the top sits the notch's height lower than on the same screen without one.
TEST(WindowedProgram, TheDefaultWindowIsANotchedPhone) {
    sy_test::TempDir dir;
    auto shot = [&](const std::string& name, const std::string& extra) -> std::shared_ptr<engine::Texture> {
        const std::string png = dir.File(name + ".png");
        const sy_test::ProgramResult r = sy_test::RunStorageYard(
            "--frames 5 --data-dir '" + dir.File(name) + "' --screenshot '" + png + "' " + extra, kOffscreen);
        if (r.code != 0 && r.out.find("cannot open a window") != std::string::npos) return nullptr;
        EXPECT_EQ(r.code, 0) << r.out;
        std::string error;
        auto image = engine::Texture::LoadFile(png, error);
        EXPECT_TRUE(image) << error;
        return image;
    };
    auto notched = shot("default", "");
    if (!notched) GTEST_SKIP() << "the offscreen EGL driver cannot start here";
    auto plain = shot("plain", "--screen 540x1170");
    ASSERT_TRUE(notched && plain);
    EXPECT_EQ(notched->width(), 540);
    EXPECT_EQ(notched->height(), 1170);
    const int x = 270 - 80;  // on the pill, left of the number
    const int low = CounterTop(*notched, x), high = CounterTop(*plain, x);
    ASSERT_GT(high, 0);
    EXPECT_NEAR(low - high, 44, 3) << "the notch at the top is 44 pixels tall";
}

}  // namespace
