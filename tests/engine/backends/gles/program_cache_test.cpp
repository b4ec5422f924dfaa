/*
 * These tests start the GLES renderer repeatedly on one cache folder and check two things: how
 * many programs it took from that folder, and whether the picture matches one drawn without a
 * cache. The fixture renders the reference picture first, and each test then fills, damages or
 * blocks the folder between starts. Pixels are compared as well as counts, so a program that loads
 * but draws wrongly also fails. Without a GL window the tests are skipped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/gles/gles_renderer.h"
#include "engine/backends/sdl/window.h"
#include "engine/core/fnv1a.h"
#include "engine/platform/screen.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_system.h"
#include "support/gl_driver.h"
#include "support/gl_window.h"

#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 96;
constexpr int kHeight = 128;

// A file that cannot be opened reads as an empty vector, with no error reported.
std::vector<char> ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream closes at the end of the statement, so the bytes are written out before the
// next renderer starts. A failed write goes unreported.
void WriteAll(const fs::path& file, const std::vector<char>& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

// Directory order is unspecified, so the paths are sorted: "lit-" then comes before "sprite-", and
// callers rely on files[0] being the lit program. A folder that cannot be opened gives an empty
// list through the error code instead of throwing.
std::vector<fs::path> ProgramFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".glprog") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

constexpr size_t kHeaderBytes = 32;  // magic, key, checksum, format, length
// The checksum takes eight bytes, 16 to 23, and the length field ends the header at bytes 28 to
// 31. The damage cases below write to these offsets, so they must change together with the file
// layout.
constexpr size_t kChecksumAt = 16;

class ProgramCacheTest : public testing::Test {
protected:
    // A skip returns before folder_ is set, yet TearDown still runs; it copes with the null window
    // and the empty path.
    void SetUp() override {
        Screen::Reset();
        std::string error;
        window_ = sy_test::OpenHiddenGlWindow(kWidth, kHeight, error);
        if (!window_) GTEST_SKIP() << "no GL display: " << error;
        // Process id and test name keep tests running in parallel out of each other's folders. A
        // folder left behind under a reused id is cleared first, since old programs would upset
        // the counts.
        folder_ = fs::temp_directory_path() / ("sy-program-cache-" + std::to_string(::getpid()) + "-" +
                                               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // What both programs draw when compiled from their sources, with no cache involved.
        std::unique_ptr<GlesRenderer> plain = GlesRenderer::Create(error);
        ASSERT_TRUE(plain) << error;
        EXPECT_EQ(plain->cachedPrograms(), 0);
        reference_ = Draw(*plain);
        // Draw returns an empty vector when capture fails, and two empty vectors compare equal, so
        // an empty reference would let later comparisons pass without any picture.
        ASSERT_FALSE(reference_.empty());
    }
    void TearDown() override {
        window_.reset();
        Screen::Reset();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    // A renderer with the test's cache folder, or a failure.
    std::unique_ptr<GlesRenderer> Start(const fs::path& folder) {
        // ASSERT macros cannot be used in a function that returns a value, so a failure is only
        // recorded here and callers must check the pointer themselves.
        std::string error;
        std::unique_ptr<GlesRenderer> r = GlesRenderer::Create(error, folder.string());
        EXPECT_TRUE(r) << error;
        return r;
    }

    // A lit box and overlay shapes: a frame that needs both of the renderer's programs.
    static std::vector<uint8_t> Draw(GlesRenderer& renderer) {
        // The frame holds plain pointers to the box, the material and the overlay, so these locals
        // have to outlive the Render call.
        auto box = Mesh::Box();
        Material lit("Lit", Color(0.9f, 0.4f, 0.1f, 1), ShaderKind::Lit);
        RenderFrame frame;
        frame.width = kWidth;
        frame.height = kHeight;
        frame.lighting.direction = Vector3(0.3f, -1.0f, 0.5f);
        CameraView view = sy_test::MakeView(kWidth, kHeight, Color(0.1f, 0.2f, 0.3f, 1));
        view.opaque.push_back({box.get(), 0, &lit, nullptr,
                               Matrix4x4::TRS({0, 0, 0}, Quaternion::Euler(30, 40, 0), {1.5f, 1.5f, 1.5f}),
                               lit.color(), 5.0f});
        frame.views.push_back(view);
        SpriteList overlay;
        SpriteVertex v;
        v.color = Color(1, 1, 0, 0.8f).ToRGBA8();
        v.params[0] = 20;
        v.params[1] = 12;
        v.params[2] = 6;
        v.extra[0] = float(static_cast<int>(ShapeKind::RoundedRect));
        SpriteVertex c[4] = {v, v, v, v};
        // Signs of the four corners around the centre (30, 100). With half sizes 20 and 12 the
        // quad spans x 10 to 50 and y 88 to 112, inside the 96 by 128 frame.
        const float sx[4] = {-1, -1, 1, 1}, sy[4] = {-1, 1, 1, -1};
        for (int i = 0; i < 4; ++i) {
            c[i].position = {30 + sx[i] * 20, 100 + sy[i] * 12, 0};
            c[i].local = {sx[i] * 20, sy[i] * 12};
            c[i].uv = {0.5f, 0.5f};
        }
        overlay.AddQuad(nullptr, c);
        frame.overlay = &overlay;
        renderer.SetCaptureFrames(true);
        renderer.Render(frame);
        CapturedImage image;
        if (!renderer.Capture(image)) return {};
        return image.rgba;
    }

    std::unique_ptr<Window> window_;
    fs::path folder_;
    std::vector<uint8_t> reference_;
};

TEST_F(ProgramCacheTest, ALaterStartTakesBothProgramsFromTheFolderAndDrawsTheSame) {
    // A binary of an earlier driver or earlier sources goes; files that are not binaries stay.
    WriteAll(folder_ / "lit-0123456789abcdef.glprog", {'o', 'l', 'd'});
    // Shares the "lit-" prefix with the stale program but not its extension, so a cleanup that
    // matched on prefix alone would be caught.
    WriteAll(folder_ / "lit-notes.txt", {'k', 'e', 'e', 'p'});
    {
        std::unique_ptr<GlesRenderer> first = Start(folder_);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->cachedPrograms(), 0);
        EXPECT_EQ(Draw(*first), reference_);
    }
    const std::vector<fs::path> files = ProgramFiles(folder_);
    // Exactly two also shows that the stale file went, as it would have been a third.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].filename().string().rfind("lit-", 0), 0u);
    EXPECT_EQ(files[1].filename().string().rfind("sprite-", 0), 0u);
    EXPECT_FALSE(fs::exists(folder_ / "lit-0123456789abcdef.glprog"));
    EXPECT_TRUE(fs::exists(folder_ / "lit-notes.txt"));
    // The second round shows that a start served from the cache leaves the files usable for the
    // next.
    for (int start = 0; start < 2; ++start) {
        std::unique_ptr<GlesRenderer> later = Start(folder_);
        ASSERT_TRUE(later);
        EXPECT_EQ(later->cachedPrograms(), 2) << "start " << start;
        EXPECT_EQ(Draw(*later), reference_) << "start " << start;
    }
    EXPECT_EQ(ProgramFiles(folder_), files);
}

// A file the cache cannot trust is compiled again, draws as the sources do, and is replaced, so
// the start after that takes it again.
TEST_F(ProgramCacheTest, ABrokenFileIsCompiledAgainAndReplaced) {
    // Each case edits a copy of the lit program's file in place; "other" is the intact sprite
    // file.
    struct Damage {
        const char* what;
        std::function<void(std::vector<char>& file, const std::vector<char>& other)> apply;
    };
    const Damage damages[] = {
        {"cut short", [](std::vector<char>& f, const std::vector<char>&) { f.resize(f.size() / 2); }},
        {"cut inside the header", [](std::vector<char>& f, const std::vector<char>&) { f.resize(10); }},
        {"empty", [](std::vector<char>& f, const std::vector<char>&) { f.clear(); }},
        {"a byte of the binary changed", [](std::vector<char>& f, const std::vector<char>&) { f.back() ^= 0x5a; }},
        {"bytes added at the end", [](std::vector<char>& f, const std::vector<char>&) { f.push_back('x'); }},
        {"the other program's file", [](std::vector<char>& f, const std::vector<char>& other) { f = other; }},
        {"a length beyond any program",
         [](std::vector<char>& f, const std::vector<char>&) {
             // All four length bytes are set, so the field reads 4294967295 as an unsigned number
             // in either byte order.
             f[28] = f[29] = f[30] = f[31] = char(0xff);
         }},
        // Passes the file's own checks; the driver finds its binary broken.
        {"refused by the driver",
         [](std::vector<char>& f, const std::vector<char>&) {
             f.back() ^= 0x5a;
             // The cache's own checksum over the altered binary, so that only the driver can refuse it.
             const uint64_t sum = Fnv1a(f.data() + kHeaderBytes, f.size() - kHeaderBytes);
             std::memcpy(f.data() + kChecksumAt, &sum, sizeof sum);
         }},
    };
    {
        std::unique_ptr<GlesRenderer> first = Start(folder_);
        ASSERT_TRUE(first);
    }
    const std::vector<fs::path> files = ProgramFiles(folder_);
    ASSERT_EQ(files.size(), 2u);
    const std::vector<char> lit = ReadAll(files[0]), sprite = ReadAll(files[1]);
    // Guarantees that the last byte, which two of the cases flip, belongs to the binary and not to
    // the header.
    ASSERT_GT(lit.size(), kHeaderBytes);
    for (const Damage& d : damages) {
        // Starts from the intact bytes each time, so damage does not add up from case to case.
        std::vector<char> broken = lit;
        d.apply(broken, sprite);
        WriteAll(files[0], broken);
        {
            std::unique_ptr<GlesRenderer> r = Start(folder_);
            ASSERT_TRUE(r) << d.what;
            // One, not zero: the sprite file is untouched and still taken, and only the lit
            // program is compiled.
            EXPECT_EQ(r->cachedPrograms(), 1) << d.what;
            EXPECT_EQ(Draw(*r), reference_) << d.what;
        }
        std::unique_ptr<GlesRenderer> after = Start(folder_);
        ASSERT_TRUE(after) << d.what;
        EXPECT_EQ(after->cachedPrograms(), 2) << d.what << ": the file was not replaced";
        EXPECT_EQ(Draw(*after), reference_) << d.what;
    }
}

TEST_F(ProgramCacheTest, AFolderThatCannotBeWrittenOnlyMeansCompilingEachTime) {
    // A regular file stands where the folder should be. Unlike permission bits, this also stops a
    // test run as root.
    const fs::path blocked = folder_ / "not-a-folder";
    WriteAll(blocked, {'x'});
    for (int start = 0; start < 2; ++start) {
        std::unique_ptr<GlesRenderer> r = Start(blocked);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->cachedPrograms(), 0);
        EXPECT_EQ(Draw(*r), reference_);
    }
    EXPECT_TRUE(fs::is_regular_file(blocked));
}

}  // namespace
}  // namespace engine
