/*
 * Checks the camera shakes that the manager plays on top of the camera's view matrix. Each test
 * starts shakes through ShakePlay, advances the world in frames of 0.05 s, and compares the
 * camera's matrix with the one expected from the transform and the shakes' own matrices. A Ref to
 * a shake turns false when the manager removes it, so it marks the end of the shake. Once no shake
 * is left, the view must again equal the one OwnView builds from the transform.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "camera_manager_fixture.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

namespace DrovaneTools::Cameras {
namespace {

using engine::Matrix4x4;
using engine::Vector3;

// The view the camera computes from its own transform.
Matrix4x4 OwnView(const engine::Transform* t) {
    // The z flip turns the transform's forward axis into the view's negative z. The scale is fixed
    // at one, so scaling the camera object does not enter the expected view.
    return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) *
           Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one).inverse();
}

// Compares element by element with a tolerance of 1e-4, since the two matrices come from different
// chains of float operations.
bool SameMatrix(const Matrix4x4& a, const Matrix4x4& b) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(a(r, c) - b(r, c)) > 1e-4f) return false;
    return true;
}

TEST_F(CameraManagerTest, EaseInOutShakeGrowsThenShrinksAndIsRemovedAtTheEnd) {
    engine::Ref<Shake> shake = manager->ShakePlay(Shake::SmoothTypes::EaseInOut, Shake::NoiseTypes::Sin,
                                                  {1.0f, 0.0f, 0.0f}, Vector3::zero, 1.0f, 2.0f);
    ASSERT_TRUE(shake);
    // The envelope, read back through the sine noise: offset = amplitude × sin(a).
    std::vector<float> envelope;
    // A frame can remove the shake, so the Ref is tested again after Run and before the shake is
    // read.
    while (shake) {
        Run(1);
        if (!shake) break;
        const float a = (shake->seed.x + engine::Time::time()) * shake->speed;
        // Dividing by a sine close to zero would magnify rounding errors, so these frames are
        // skipped. At speed 1 the 2 s span 2 radians and meet at most one such band, about 0.4
        // radians or 8 of the 40 frames, which leaves well over the 20 samples required below.
        if (std::fabs(std::sin(a)) < 0.2f) continue;
        // Element (0, 3) is the x translation, the one axis with an amplitude here. That amplitude
        // is 1, so dividing by the sine leaves the envelope itself.
        envelope.push_back(shake->ComputeMatrix()(0, 3) / std::sin(a));
        EXPECT_FALSE(SameMatrix(camera->worldToCameraMatrix(), OwnView(main->transform())));
    }
    // The tolerance is one frame of 0.05 s plus rounding, because removal can happen only on a
    // frame.
    EXPECT_NEAR(engine::Time::time(), 2.0f, 0.051f);  // removed once its progress reached 1
    ASSERT_GT(envelope.size(), 20u);
    const auto peak = std::max_element(envelope.begin(), envelope.end());
    EXPECT_GT(*peak, 0.45f);
    EXPECT_LE(*peak, 0.5f + 1e-4f);  // switches from growing to shrinking at p = 0.5
    // Walks over neighbouring samples: up to the peak none may fall, after it none may rise, with
    // 1e-5 allowed for float noise.
    for (auto it = envelope.begin(); it + 1 < envelope.end(); ++it) {
        if (it < peak) {
            EXPECT_LE(*it, *(it + 1) + 1e-5f);
        } else {
            EXPECT_GE(*it + 1e-5f, *(it + 1));
        }
    }
    EXPECT_LT(envelope.back(), 0.05f);
    EXPECT_TRUE(manager->Shakes().empty());
    EXPECT_TRUE(SameMatrix(camera->worldToCameraMatrix(), OwnView(main->transform())));
}

TEST_F(CameraManagerTest, StopEndsAShakeAsItsKindAllows) {
    struct Case {
        bool loop;
        float duration;
        bool immediate;
        int framesToEnd;  // -1: not ended within 3 s
    };
    // At 0.05 s a frame, 20 frames are 1 s. The 1 s and 3 s cases lie on either side of the limit
    // below which Stop is ignored.
    const std::vector<Case> cases = {
        {true, 0.0f, true, 1},    // a looping shake stopped at once is gone the next frame
        {true, 0.0f, false, 20},  // a stopped loop fades out over 1 s
        {false, 1.0f, true, 20},  // short shakes ignore Stop and play out (1 s)
        {false, 3.0f, true, 1},   // longer ones stop like loops
        {false, 0.0f, false, 1},  // nothing to play: gone at once, no NaN on the way
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.loop) + " " + std::to_string(k.duration) + " " +
                     std::to_string(k.immediate));
        // The cases share one world, so leftovers of the previous case are stopped and given two
        // frames to disappear before the next shake starts.
        manager->ShakeStopAll(true);
        Run(2);
        ASSERT_TRUE(manager->Shakes().empty());
        std::unique_ptr<Shake> authored =
            k.loop ? Shake::Create(Shake::SmoothTypes::EaseInOut, Shake::NoiseTypes::Perlin,
                                   {0.3f, 0.3f, 0.0f}, {2.0f, 0.0f, 0.0f}, 5.0f)
                   : Shake::Create(Shake::SmoothTypes::EaseInOut, Shake::NoiseTypes::Perlin,
                                   {0.3f, 0.3f, 0.0f}, {2.0f, 0.0f, 0.0f}, 5.0f, k.duration);
        engine::Ref<Shake> s = manager->ShakePlay(*authored);
        // Only loops run before Stop. A timed shake is stopped before its first frame, so the
        // count covers its whole life, and the one with zero duration still exists when Stop is
        // called on it.
        if (k.loop) {
            Run(60);  // loops never end by themselves
            ASSERT_TRUE(s);
        }
        s->Stop(k.immediate);
        int frames = 0;
        // The limit of 60 frames, 3 s, ends the count for a shake that ignores Stop for too long.
        while (s && frames < 60) {
            Run(1);
            ++frames;
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c)
                    ASSERT_TRUE(std::isfinite(camera->worldToCameraMatrix()(r, c)));
        }
        EXPECT_EQ(frames, k.framesToEnd);
        EXPECT_TRUE(SameMatrix(camera->worldToCameraMatrix(), OwnView(main->transform())));
    }
}

TEST_F(CameraManagerTest, ViewReturnsOnlyOnceTheLastShakeIsGone) {
    engine::Ref<Shake> longer = manager->ShakePlay(Shake::SmoothTypes::Constant, Shake::NoiseTypes::Sin,
                                                   {0.5f, 0.0f, 0.0f}, Vector3::zero, 3.0f, 2.0f);
    engine::Ref<Shake> shorter = manager->ShakePlay(Shake::SmoothTypes::Constant, Shake::NoiseTypes::Sin,
                                                    {0.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 4.0f}, 3.0f, 0.5f);
    Run(1);
    // Both act in view space, the newer outermost.
    const Matrix4x4 expected = shorter->ComputeMatrix() * longer->ComputeMatrix() *
                               Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) *
                               main->transform()->worldToLocalMatrix();
    EXPECT_TRUE(SameMatrix(camera->worldToCameraMatrix(), expected));
    // Eleven frames have now passed, 0.55 s, which is beyond the 0.5 s of the shorter shake but
    // well within the 2 s of the longer one.
    Run(10);
    EXPECT_FALSE(shorter);
    ASSERT_TRUE(longer);
    // Moving the camera shows that the shaken view is rebuilt from the current transform on each
    // frame, not from the one seen when the shake began.
    main->transform()->SetPosition({4.0f, 1.0f, 0.0f});  // the camera moves on under the shake
    Run(1);
    EXPECT_TRUE(SameMatrix(camera->worldToCameraMatrix(), longer->ComputeMatrix() *
                                                              Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) *
                                                              main->transform()->worldToLocalMatrix()));
    // This makes 52 frames or 2.6 s in total, past the end of the longer shake.
    Run(40);
    EXPECT_FALSE(longer);
    EXPECT_TRUE(SameMatrix(camera->worldToCameraMatrix(), OwnView(main->transform())));
}

// Offsets of one Perlin shake over a second, after seeding the generator.
std::vector<float> Offsets(uint64_t seed) {
    engine::World world;
    engine::SceneObject* cam = world.CreateObject("Main Camera");
    cam->AddComponent<engine::Camera>();
    cam->AddComponent<engine::CameraBrain>();
    auto* manager = cam->AddComponent<CameraManager>();
    // Seeding comes right before the shake is made, so random numbers drawn while the scene was
    // set up cannot change its offsets.
    engine::Random::InitState(seed);
    // No duration is passed, so the shake loops and the Ref stays valid through the 20 ticks.
    engine::Ref<Shake> s = manager->ShakePlay(Shake::SmoothTypes::Constant, Shake::NoiseTypes::Perlin,
                                              {1.0f, 1.0f, 1.0f}, {3.0f, 3.0f, 3.0f}, 2.0f);
    std::vector<float> out;
    for (int i = 0; i < 20; ++i) {
        world.Tick(0.05f);
        const Matrix4x4 m = s->ComputeMatrix();
        // Takes the three translations and one rotation term per frame, 80 numbers in all, so a
        // difference in either part shows up.
        out.insert(out.end(), {m(0, 3), m(1, 3), m(2, 3), m(0, 1)});
    }
    return out;
}

TEST(ShakeSeedTest, SameSeedGivesTheSameOffsets) {
    const std::vector<float> a = Offsets(7), b = Offsets(7), c = Offsets(8);
    // Exact float equality is intended: the same seed must replay the same operations, with no
    // tolerance needed.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    float spread = 0.0f;
    for (float v : a)
        spread = std::fmax(spread, std::fabs(v));
    EXPECT_GT(spread, 0.1f);  // it does shake
    // The translation amplitude is 1 on each axis and a rotation term cannot exceed 1, so neither
    // may pass this bound.
    EXPECT_LE(spread, 1.0f + 1e-4f);
}

}  // namespace
}  // namespace DrovaneTools::Cameras
