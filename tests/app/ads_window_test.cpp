#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/texture.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

// The yard after six seconds in a 540 x 960 window, as a PNG read back (bottom row first).
std::shared_ptr<engine::Texture> YardShot(const sy_test::TempDir& dir, const std::string& name,
                                          const std::string& extra) {
    const std::string png = dir.File(name + ".png");
    const sy_test::ProgramResult r = sy_test::RunStorageYardWindowed(
        "--frames 380 --screen 540x960 --seed 7 --data-dir '" + dir.File(name) + "' --screenshot '" + png + "' " + extra);
    if (r.code != 0 && r.out.find("cannot open a window") != std::string::npos) return nullptr;
    EXPECT_EQ(r.code, 0) << r.out;
    std::string error;
    auto image = engine::Texture::LoadFile(png, error);
    EXPECT_TRUE(image) << error;
    return image;
}

bool IsDark(const engine::RGBA8& p) {
    return p.r < 70 && p.g < 70 && p.b < 90;
}

// The lowest row above `from` of the home menu's dark caption ("HOLD & DRAG TO MOVE") in a column
// it covers; -1 when there is none.
int CaptionBottom(const engine::Texture& image, int from) {
    const int x = image.width() / 2 - 110;
    for (int y = from; y < image.height() / 2; ++y)
        if (IsDark(image.pixels()[static_cast<size_t>(y * image.width() + x)])) return y;
    return -1;
}

TEST(AdsInTheWindow, TheBannerStripComesAtTheBottomAndTheMenusMoveAboveIt) {
    sy_test::TempDir dir;
    auto withAds = YardShot(dir, "development", "");
    if (!withAds) GTEST_SKIP() << "no window can be opened here";
    auto noAds = YardShot(dir, "ua", "--build-type UA");
    ASSERT_TRUE(withAds && noAds);
    ASSERT_EQ(withAds->width(), 540);
    ASSERT_EQ(withAds->height(), 960);
    constexpr int kBanner = 168;  // resources/DrovaneConstants.json

    // The strip covers the bottom rows across the screen; a UA build shows the yard there.
    for (const int x : {20, 150, 520}) {  // clear of the strip's label
        for (const int y : {4, kBanner / 2, kBanner - 4}) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            const size_t at = static_cast<size_t>(y * 540 + x);
            EXPECT_TRUE(IsDark(withAds->pixels()[at]));
            EXPECT_FALSE(IsDark(noAds->pixels()[at]));
        }
    }
    EXPECT_FALSE(IsDark(withAds->pixels()[static_cast<size_t>((kBanner + 6) * 540 + 20)]))
        << "above the strip";

    // The home menu's caption sits the banner's height higher than without ads (its translucent,
    // rounded edge reads a few pixels apart over grass and over the yard's floor).
    const int lifted = CaptionBottom(*withAds, kBanner + 2);
    const int plain = CaptionBottom(*noAds, 2);
    ASSERT_GT(plain, 0);
    ASSERT_GT(lifted, 0);
    EXPECT_NEAR(lifted - plain, kBanner, 4);
}

}  // namespace
