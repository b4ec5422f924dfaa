/*
 * Checks the camera's mapping between world and screen, and the particle system from emission
 * through to the quads a frame draws. The camera tests compare projected points with values worked
 * out by hand, and compare the view and projection matrices with ones rebuilt from current state
 * after each change. The particle tests step time by hand with Simulate, so counts and ages follow
 * from the number of steps. Screen size and the Random sequence are shared by the whole process,
 * so tests that set the size reset it afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "engine/core/random.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// Gives each test a 1080 by 1920 screen and a camera at (1, 10, -8) tilted down at (1, 0, 0). The
// expected pixels rest on these numbers: the middle is (540, 960), and the target is sqrt(10² +
// 8²) = sqrt(164) away.
class CameraTest : public testing::Test {
protected:
    void SetUp() override {
        Screen::Reset();
        Screen::SetSize(1080, 1920);
        SceneObject* o = world_.CreateObject("Camera");
        o->transform()->SetPosition({1, 10, -8});
        o->transform()->LookAt({1, 0, 0});
        camera_ = o->AddComponent<Camera>();
    }
    void TearDown() override { Screen::Reset(); }
    World world_;
    Camera* camera_ = nullptr;
};

TEST_F(CameraTest, WorldToScreenAndBackRoundTrips) {
    // What the camera looks at lands in the middle of the screen, at its distance.
    const Vector3 centre = camera_->WorldToScreenPoint({1, 0, 0});
    EXPECT_NEAR(centre.x, 540.0f, 0.01f);
    EXPECT_NEAR(centre.y, 960.0f, 0.01f);
    EXPECT_NEAR(centre.z, std::sqrt(164.0f), 1e-3f);

    const Vector3 points[] = {{0, 0, 0}, {3, 0, 2}, {-2, 1, 5}, {1, 4, -3}, {6, 0.5f, 1}};
    for (const Vector3& p : points) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y << "," << p.z);
        const Vector3 s = camera_->WorldToScreenPoint(p);
        EXPECT_GT(s.z, 0.0f);
        // The depth in s.z has to go back in with the pixel, since a pixel alone only fixes a ray
        // and not a point on it.
        const Vector3 back = camera_->ScreenToWorldPoint(s);
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
        EXPECT_NEAR(back.z, p.z, 1e-3f);
        // The ray through that pixel passes through the point.
        const Camera::Ray ray = camera_->ScreenPointToRay({s.x, s.y});
        const Vector3 toPoint = p - ray.origin;
        // For a unit direction this quotient is the sine of the angle between the ray and the
        // point, so the tolerance means the same for near and far points.
        EXPECT_NEAR(Vector3::Cross(ray.direction, toPoint).magnitude() / toPoint.magnitude(), 0.0f, 1e-3f);
    }
    // Right in the world is right on the screen, up is up, and farther away is a larger z.
    EXPECT_GT(camera_->WorldToScreenPoint({3, 0, 0}).x, 540.0f);
    // The camera looks down and forward, so a ground point farther along +z shows above the
    // middle.
    EXPECT_GT(camera_->WorldToScreenPoint({1, 0, 3}).y, 960.0f);
    EXPECT_LT(camera_->WorldToScreenPoint({1, 0, 0}).z, camera_->WorldToScreenPoint({1, 0, 3}).z);
    // Behind the camera: negative depth.
    EXPECT_LT(camera_->WorldToScreenPoint({1, 12, -10}).z, 0.0f);
}

TEST_F(CameraTest, FieldOfViewAndOrthographicSizeSetTheScreenEdges) {
    camera_->transform()->SetPosition({0, 0, 0});
    camera_->transform()->SetRotation(Quaternion::identity);
    camera_->fieldOfView = 90.0f;
    // At 90 degrees vertical, a point as high as it is far is on the top edge.
    EXPECT_NEAR(camera_->WorldToScreenPoint({0, 5, 5}).y, 1920.0f, 0.05f);
    camera_->orthographic = true;
    camera_->orthographicSize = 4.0f;
    // The orthographic size is half the visible height, so y = -4 is the bottom edge however deep
    // the point is. Half the width is 4 * 1080 / 1920 = 2.25, which the next check puts on the
    // right edge.
    EXPECT_NEAR(camera_->WorldToScreenPoint({0, -4, 20}).y, 0.0f, 0.05f);
    EXPECT_NEAR(camera_->WorldToScreenPoint({4.0f * 1080.0f / 1920.0f, 0, 2}).x, 1080.0f, 0.05f);
    // Pixel row 480 is halfway from the bottom to the middle, so it maps to half of -4, which is
    // -2. The depth of 7 comes back unchanged.
    const Vector3 back = camera_->ScreenToWorldPoint({270, 480, 7});
    EXPECT_NEAR(back.z, 7.0f, 1e-4f);
    EXPECT_NEAR(back.y, -2.0f, 1e-4f);
}

TEST_F(CameraTest, SetWorldToCameraMatrixOverridesTheTransformUntilReset) {
    const Vector3 before = camera_->WorldToScreenPoint({1, 0, 0});
    // A view from the origin looking along +z (view space looks down -z).
    const Matrix4x4 custom = Matrix4x4::Scale({1, 1, -1});
    camera_->SetWorldToCameraMatrix(custom);
    const Vector3 s = camera_->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(s.x, 540.0f, 0.01f);
    EXPECT_NEAR(s.y, 960.0f, 0.01f);
    EXPECT_NEAR(s.z, 10.0f, 1e-4f);
    camera_->transform()->SetPosition({50, 50, 50});  // ignored while the matrix is set
    EXPECT_NEAR(camera_->WorldToScreenPoint({0, 0, 10}).x, 540.0f, 0.01f);
    // The position goes back before the reset, because from then on the view comes from the
    // transform again and is compared with the one measured at the start.
    camera_->transform()->SetPosition({1, 10, -8});
    camera_->ResetWorldToCameraMatrix();
    EXPECT_NEAR(camera_->WorldToScreenPoint({1, 0, 0}).x, before.x, 1e-3f);
}

// The view matrix is kept while the camera's transform is unchanged; a move of the camera or of
// any parent (a rig, a shake) must give exactly the matrix made afresh.
TEST_F(CameraTest, TheViewFollowsTheCameraAndEveryParent) {
    SceneObject* rig = world_.CreateObject("rig");
    SceneObject* arm = world_.CreateObject("arm", rig->transform());
    Transform* t = camera_->transform();
    t->SetParent(arm->transform(), true);
    auto fresh = [&] {
        // The scale is fixed at one, so only position and rotation enter the view. The comparison
        // below is exact, so this must do the same arithmetic as the camera, not merely something
        // equivalent.
        const Matrix4x4 rigid = Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one);
        return Matrix4x4::Scale({1, 1, -1}) * rigid.inverse();
    };
    // The changes build on each other, so their order matters: the last one tests that the old
    // parent no longer counts, which needs the camera to have left the rig just before.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"nothing", [] {}},
        {"the rig moves", [&] { rig->transform()->SetPosition({0, 0, 4}); }},
        {"the arm turns", [&] { arm->transform()->SetLocalEulerAngles({5, 0, 0}); }},
        {"the camera moves", [&] { t->SetLocalPosition({1, 11, -8}); }},
        {"the camera turns", [&] { t->LookAt({0, 0, 0}); }},
        {"the camera leaves the rig", [&] { t->SetParent(nullptr, false); }},
        {"the rig moves without it", [&] { rig->transform()->SetPosition({9, 9, 9}); }},
    };
    // The matrix is requested before each change so that one is already held when the change
    // comes; otherwise a stale matrix could go unnoticed.
    for (const auto& [what, apply] : changes) {
        (void)camera_->worldToCameraMatrix();
        apply();
        EXPECT_EQ(camera_->worldToCameraMatrix().m, fresh().m) << what;
    }
}

// The projection is kept while the lens and the viewport's shape are unchanged; any change to them
// must give exactly the matrix made afresh.
TEST_F(CameraTest, TheProjectionFollowsTheLensAndTheViewport) {
    Camera& c = *camera_;
    // Reads the camera when called, not when defined, so each call reflects the changes made so
    // far.
    auto fresh = [&] {
        if (c.orthographic) {
            const float h = c.orthographicSize, w = c.orthographicSize * c.aspect();
            return Matrix4x4::Ortho(-w, w, -h, h, c.nearClipPlane, c.farClipPlane);
        }
        return Matrix4x4::Perspective(c.fieldOfView, c.aspect(), c.nearClipPlane, c.farClipPlane);
    };
    Matrix4x4 custom;
    // A non-zero entry where the centred projections built above hold zero, so the custom matrix
    // cannot be mistaken for a computed one.
    custom(0, 3) = 7.0f;
    // Later entries rely on earlier ones. The field of view set to 70 while orthographic has to
    // show once perspective returns, and the 30 set under the custom matrix has to show after the
    // final reset.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"nothing", [] {}},
        {"the field of view", [&] { c.fieldOfView = 40.0f; }},
        {"the near plane", [&] { c.nearClipPlane = 1.0f; }},
        {"the far plane", [&] { c.farClipPlane = 50.0f; }},
        {"the screen's shape", [&] { Screen::SetSize(1920, 1080); }},
        {"the viewport's shape", [&] { c.rect = {0.0f, 0.0f, 0.5f, 1.0f}; }},
        {"orthographic", [&] { c.orthographic = true; }},
        {"the orthographic size", [&] { c.orthographicSize = 9.0f; }},
        {"a field of view while orthographic", [&] { c.fieldOfView = 70.0f; }},
        {"perspective again", [&] { c.orthographic = false; }},
        {"a matrix set by hand", [&] { c.SetProjectionMatrix(custom); }},
        {"the lens under it", [&] { c.fieldOfView = 30.0f; }},
    };
    for (const auto& [what, apply] : changes) {
        (void)c.projectionMatrix();
        apply();
        EXPECT_EQ(c.projectionMatrix().m, c.hasCustomMatrices() ? custom.m : fresh().m) << what;
    }
    c.ResetProjectionMatrix();
    EXPECT_EQ(c.projectionMatrix().m, fresh().m) << "the hand-set matrix reset";
}

TEST_F(CameraTest, MainCameraAndViewportRect) {
    EXPECT_EQ(Camera::main(), camera_);
    SceneObject* other = world_.CreateObject("Minimap");
    auto* minimap = other->AddComponent<Camera>();
    minimap->isMainCamera = false;
    minimap->rect = Rect(0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_EQ(Camera::main(), camera_);
    EXPECT_EQ(Camera::allCameras().size(), 2u);
    // Half of 1080 by 1920 is 540 by 960, for the offset and the size alike.
    EXPECT_EQ(minimap->pixelRect(), Rect(540, 960, 540, 960));
    // With the main camera disabled, the lookup falls back to an enabled one even though it is not
    // marked as main.
    camera_->SetEnabled(false);
    EXPECT_EQ(Camera::main(), minimap);
}

class ParticleTest : public testing::Test {
protected:
    // The emitter sits at y = 1, the height the gravity test measures rising and falling against.
    ParticleSystem* Make() {
        SceneObject* o = world_.CreateObject("Effect");
        o->transform()->SetPosition({0, 1, 0});
        return o->AddComponent<ParticleSystem>();
    }
    World world_;
};

TEST_F(ParticleTest, BurstLivesItsLifetimeAndFades) {
    ParticleSystem* ps = Make();
    ps->burstCount = 30;
    ps->lifetime = {0.5f, 1.0f};
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 30);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());  // a pure burst emits once

    const Particle first = ps->particles()[0];
    EXPECT_FLOAT_EQ(ps->CurrentColor(first).a, first.color.a);
    for (const Particle& p : ps->particles()) {
        EXPECT_GE(p.lifetime, 0.5f);
        EXPECT_LE(p.lifetime, 1.0f);
    }
    // 29 steps come to about 0.483 s, short of the minimum lifetime, so no particle may be gone
    // yet. The 32 further steps below bring the total to 61 / 60, about 1.017 s, past the maximum.
    for (int i = 0; i < 29; ++i)
        ps->Simulate(1.0f / 60.0f);  // just under 0.5 s
    EXPECT_EQ(ps->particleCount(), 30);
    // Near its end a particle has faded part of the way.
    Particle dummy = ps->particles()[0];
    // Ageing a copy tests the fade at an exact point in life without disturbing the running
    // system.
    dummy.age = dummy.lifetime * 0.95f;
    EXPECT_LT(ps->CurrentColor(dummy).a, dummy.color.a * 0.5f);
    EXPECT_GT(ps->CurrentColor(dummy).a, 0.0f);
    for (int i = 0; i < 32; ++i)
        ps->Simulate(1.0f / 60.0f);  // past 1 s
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, GravityMakesParticlesFallOrRise) {
    struct Case {
        float gravity;
        bool rises;
    };
    for (const Case c : {Case{1.0f, false}, Case{-0.5f, true}}) {
        SCOPED_TRACE(c.gravity);
        ParticleSystem* ps = Make();
        ps->burstCount = 10;
        // With no starting speed and no spawn radius, gravity alone moves the particles. The 2 s
        // lifetime outlasts the half second simulated.
        ps->speed = {0.0f, 0.0f};
        ps->lifetime = {2.0f, 2.0f};
        ps->spawnRadius = 0.0f;
        ps->gravityModifier = c.gravity;
        ps->Play();
        for (int i = 0; i < 30; ++i)
            ps->Simulate(1.0f / 60.0f);
        for (const Particle& p : ps->particles())
            EXPECT_EQ(p.position.y > 1.0f, c.rises) << p.position.y;
    }
}

TEST_F(ParticleTest, RateLoopingCapAndStop) {
    ParticleSystem* ps = Make();
    ps->burstCount = 0;
    ps->emissionRate = 100.0f;
    ps->duration = 0.5f;
    ps->lifetime = {5.0f, 5.0f};
    ps->Play();
    for (int i = 0; i < 60; ++i)
        ps->Simulate(1.0f / 60.0f);
    // 100 per second for 0.5 s gives 50. One second is simulated, but the 5 s lifetime means none
    // has died, and the margin of 2 allows for how emission falls on step boundaries.
    EXPECT_NEAR(ps->particleCount(), 50, 2);  // emission stopped after its duration
    EXPECT_FALSE(ps->isEmitting());

    // Passing true also removes the live particles, so the looping run starts from empty.
    ps->Stop(true);
    ps->looping = true;
    ps->maxParticles = 70;
    ps->Play();
    for (int i = 0; i < 120; ++i)
        ps->Simulate(1.0f / 60.0f);
    // Two seconds at 100 per second would give about 200 with none expiring, so the cap of 70 is
    // what holds the count.
    EXPECT_EQ(ps->particleCount(), 70);
    EXPECT_TRUE(ps->isEmitting());
    ps->Stop();
    EXPECT_EQ(ps->particleCount(), 70);  // live particles finish
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, EffectsDoNotShiftTheGameRandomSequence) {
    Random::InitState(99);
    Random::value();
    const float expected = Random::value();
    Random::InitState(99);
    Random::value();
    // Creating, configuring, playing and stepping an effect between the two draws must leave the
    // second draw as it was without one.
    ParticleSystem* ps = Make();
    ParticlePresets::MoneyBlast(*ps);
    ps->Play();
    ps->Simulate(0.1f);
    EXPECT_EQ(Random::value(), expected);

    // The same seed gives the same burst.
    ParticleSystem* a = Make();
    ParticleSystem* b = Make();
    // Seeding comes before Play because Play emits the burst at once.
    a->Seed(7);
    b->Seed(7);
    a->Play();
    b->Play();
    ASSERT_EQ(a->particleCount(), b->particleCount());
    EXPECT_EQ(a->particles()[3].velocity, b->particles()[3].velocity);
}

TEST_F(ParticleTest, RenderSystemDrawsBillboardsAndTextBursts) {
    Screen::SetSize(540, 960);
    SceneObject* camObject = world_.CreateObject("Camera");
    camObject->transform()->SetPosition({0, 2, -10});
    camObject->AddComponent<Camera>();

    ParticleSystem* poof = Make();
    ParticlePresets::Poof(*poof);
    poof->Play();
    ParticleSystem* lucky = Make();
    ParticlePresets::LuckyText(*lucky);
    lucky->Play();
    // The whole word is a single particle; it becomes separate letter quads only when drawn.
    ASSERT_EQ(lucky->particleCount(), 1);
    const float startY = lucky->particles()[0].position.y;
    for (int i = 0; i < 10; ++i) {
        lucky->Simulate(1.0f / 60.0f);
        poof->Simulate(1.0f / 60.0f);  // particles pop in from nothing
    }
    EXPECT_GT(lucky->particles()[0].position.y, startY);  // the word rises

    const RenderFrame& frame = RenderSystem::Of(world_).BuildFrame();
    ASSERT_EQ(frame.views.size(), 1u);
    const SpriteList& billboards = frame.views[0].billboards;
    // One quad per poof particle, and nine per letter of "LUCKY" (eight of its dark rim, then the glyph).
    EXPECT_EQ(billboards.indices.size() / 6, static_cast<size_t>(poof->particleCount()) + 9 * 5);
    ASSERT_GE(billboards.batches.size(), 2u);
    // The plain poof quads carry no texture and come first, while the last batch is textured.
    EXPECT_EQ(billboards.batches[0].texture, nullptr);
    EXPECT_TRUE(billboards.batches.back().texture);
    // Billboards face the camera: a quad's corners share its depth.
    const SpriteVertex* v = &billboards.vertices[0];
    // The camera is not rotated, so equal world z means equal depth.
    EXPECT_NEAR(v[0].position.z, v[2].position.z, 1e-4f);
    // This fixture has no TearDown, so the test restores the shared screen size itself.
    Screen::Reset();
}

}  // namespace
}  // namespace engine
