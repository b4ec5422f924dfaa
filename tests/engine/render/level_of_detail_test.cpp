#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/level_of_detail.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// Signed distance of a point to the surface a mesh stands for.
using Surface = std::function<float(Vector3)>;

Surface SphereSurface(float r, Vector3 centre = Vector3::zero) {
    return [=](Vector3 p) { return (p - centre).magnitude() - r; };
}
Surface CylinderSurface(float r, float height) {
    return [=](Vector3 p) {
        const float radial = std::sqrt(p.x * p.x + p.z * p.z) - r;
        const float axial = std::abs(p.y) - height * 0.5f;
        const float outside = std::sqrt(std::max(radial, 0.0f) * std::max(radial, 0.0f) +
                                        std::max(axial, 0.0f) * std::max(axial, 0.0f));
        return outside > 0.0f ? outside : std::max(radial, axial);
    };
}
Surface CapsuleSurface(float r, float height) {
    const float straight = std::max(0.0f, height * 0.5f - r);
    return
        [=](Vector3 p) { return (p - Vector3(0, std::clamp(p.y, -straight, straight), 0)).magnitude() - r; };
}

// The farthest any point of the mesh's triangles lies from the surface, sampled on a fine grid
// of each triangle (the corners, edge midpoints and the circumcentre of a grid cell's half among
// them).
float FarthestFrom(const Mesh& mesh, const Surface& surface) {
    constexpr int n = 8;
    float farthest = 0.0f;
    for (const auto& indices : mesh.submeshes)
        for (size_t t = 0; t + 2 < indices.size(); t += 3) {
            const Vector3 a = mesh.vertices[indices[t]].position;
            const Vector3 b = mesh.vertices[indices[t + 1]].position;
            const Vector3 c = mesh.vertices[indices[t + 2]].position;
            for (int i = 0; i <= n; ++i)
                for (int j = 0; i + j <= n; ++j) {
                    const float u = float(i) / n, v = float(j) / n;
                    farthest = std::max(farthest, std::abs(surface(a + (b - a) * u + (c - a) * v)));
                }
        }
    return farthest;
}

// Every triangle winds outward (its winding normal along its corners' normals), or back-face
// culling would drop it.
void ExpectFacingOut(const Mesh& mesh) {
    for (const auto& indices : mesh.submeshes)
        for (size_t t = 0; t + 2 < indices.size(); t += 3) {
            const MeshVertex& a = mesh.vertices[indices[t]];
            const MeshVertex& b = mesh.vertices[indices[t + 1]];
            const MeshVertex& c = mesh.vertices[indices[t + 2]];
            const Vector3 face = Vector3::Cross(b.position - a.position, c.position - a.position);
            // Slivers at a pole that placing the part rounded flat cover nothing either way.
            if (face.magnitude() <=
                1e-5f * ((b.position - a.position).sqrMagnitude() + (c.position - a.position).sqrMagnitude()))
                continue;
            ASSERT_GT(Vector3::Dot(face, a.normal + b.normal + c.normal), 0.0f) << "triangle " << t / 3;
        }
}

// The stated error of each level bounds how far its surface strays, and is close to it (a loose
// bound would keep detail no one sees); levels get coarser in order and face out.
TEST(MeshLevels, PrimitiveLevelsStayWithinTheirStatedError) {
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        Surface surface;
        bool tight = true;  // false: the sampled distance cannot show the whole error
    };
    const Case cases[] = {
        {"sphere", Mesh::Sphere(), SphereSurface(0.5f)},
        {"small sphere, few segments", Mesh::Sphere(0.14f, 10, 6), SphereSurface(0.14f)},
        {"cylinder", Mesh::Cylinder(), CylinderSurface(0.5f, 2.0f)},
        // Every point of a thin disc is near one of its faces, though its rim moves by the error.
        {"flat wide cylinder", Mesh::Cylinder(0.95f, 0.05f, 32), CylinderSurface(0.95f, 0.05f), false},
        {"capsule", Mesh::Capsule(), CapsuleSurface(0.5f, 2.0f)},
        {"thin capsule", Mesh::Capsule(0.1f, 0.55f, 16, 4), CapsuleSurface(0.1f, 0.55f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& levels = c.mesh->levels();
        ASSERT_GE(levels.size(), 1u);
        const Mesh* finer = c.mesh.get();
        float finerError = FarthestFrom(*c.mesh, c.surface);
        for (size_t k = 0; k < levels.size(); ++k) {
            SCOPED_TRACE("level " + std::to_string(k + 1));
            const Mesh& level = *levels[k].mesh;
            EXPECT_LT(level.triangleCount(), finer->triangleCount());
            EXPECT_EQ(level.submeshCount(), c.mesh->submeshCount());
            const float farthest = FarthestFrom(level, c.surface);
            EXPECT_LE(farthest, levels[k].error * 1.001f + 1e-6f);
            if (c.tight) {
                EXPECT_GE(farthest, levels[k].error * 0.8f);
            }
            EXPECT_GT(levels[k].error, finerError);
            ExpectFacingOut(level);
            finer = &level;
            finerError = levels[k].error;
        }
        EXPECT_LE(finer->triangleCount(), 64u) << "the coarsest level keeps only a few segments";
    }
    EXPECT_TRUE(Mesh::Box()->levels().empty());
    EXPECT_TRUE(Mesh::Plane()->levels().empty());
}

TEST(MeshLevels, BelongToTheMeshAsItWasAndArePickedByError) {
    auto sphere = Mesh::Sphere();
    const auto levels = sphere->levels();
    ASSERT_GE(levels.size(), 3u);

    struct Pick {
        float allowed;
        const Mesh* want;
    };
    const Pick picks[] = {
        {0.0f, sphere.get()},
        {levels[0].error * 0.99f, sphere.get()},
        {levels[0].error, levels[0].mesh.get()},
        {(levels[1].error + levels[2].error) * 0.5f, levels[1].mesh.get()},
        {1e9f, levels.back().mesh.get()},
        {std::nanf(""), sphere.get()},
    };
    for (const Pick& p : picks)
        EXPECT_EQ(&sphere->LevelFor(p.allowed), p.want) << "allowed " << p.allowed;

    Mesh copy = *sphere;  // the same shape: the same stand-ins
    EXPECT_EQ(copy.levels().size(), levels.size());
    Mesh assigned;
    assigned = *sphere;
    EXPECT_EQ(assigned.levels().size(), levels.size());
    copy.vertices[0].position.y += 0.2f;
    copy.MarkChanged();  // edited: the levels no longer show it
    EXPECT_TRUE(copy.levels().empty());
    EXPECT_EQ(&copy.LevelFor(1e9f), &copy);
    EXPECT_EQ(sphere->levels().size(), levels.size());

    // Levels that cannot stand in are left out; the rest go in order of error.
    auto twoSlots = std::make_shared<Mesh>(*Mesh::Box());
    twoSlots->submeshes.resize(2);
    Mesh target = *Mesh::Box();
    target.SetLevels({{levels[1].mesh, 0.2f},
                      {nullptr, 0.3f},
                      {twoSlots, 0.4f},
                      {levels[0].mesh, 0.1f},
                      {levels[2].mesh, 0.0f},
                      {levels[2].mesh, -1.0f},
                      {levels[2].mesh, std::numeric_limits<float>::infinity()}});
    ASSERT_EQ(target.levels().size(), 2u);
    EXPECT_EQ(target.levels()[0].mesh, levels[0].mesh);
    EXPECT_EQ(target.levels()[1].mesh, levels[1].mesh);
}

// A body with a belt round it and a box beside: the model's level k holds each part's level k, the
// box as it was, the slots and tints, within the level's error of the parts, and the belt still
// wraps the body at every level (parts coarsened each on its own would show through each other).
TEST(MeshLevels, BuiltModelsStepTheirPartsDownTogether) {
    const Color red(1, 0, 0, 1), blue(0, 0, 1, 1);
    constexpr float kBodyRadius = 0.42f, kBeltRadius = 0.44f, kBeltY = 0.5f, kBeltHeight = 0.16f;
    const auto body = Mesh::Capsule(kBodyRadius, 1.5f);
    const auto belt = Mesh::Cylinder(kBeltRadius, kBeltHeight);
    MeshBuilder builder;
    builder.Add(*body, Matrix4x4::Translate({0, 0.75f, 0}), red, 0);
    builder.Add(*belt, Matrix4x4::Translate({0, kBeltY, 0}), blue, 1);
    builder.Add(*Mesh::Box(), Matrix4x4::Translate({-3, 0, 0}), Color::white, 1);
    const auto model = builder.Build();
    const Surface bodySurface = CapsuleSurface(kBodyRadius, 1.5f),
                  beltSurface = CylinderSurface(kBeltRadius, kBeltHeight);
    const Surface parts = [&](Vector3 p) {
        if (p.x < -2.0f) return 0.0f;  // on the box: exact at every level
        return std::min(std::abs(bodySurface(p - Vector3(0, 0.75f, 0))),
                        std::abs(beltSurface(p - Vector3(0, kBeltY, 0))));
    };

    const auto& levels = model->levels();
    ASSERT_EQ(levels.size(), std::max(body->levels().size(), belt->levels().size()));
    const float ownError = FarthestFrom(*model, parts);  // the parts in full, from the true shapes
    auto slotTriangles = [](const Mesh& m, int slot) { return m.submeshes[size_t(slot)].size() / 3; };
    for (size_t k = 0; k < levels.size(); ++k) {
        SCOPED_TRACE("level " + std::to_string(k + 1));
        const Mesh& level = *levels[k].mesh;
        ASSERT_EQ(level.submeshCount(), 2);
        const Mesh& bodyLevel = *body->levels()[std::min(k, body->levels().size() - 1)].mesh;
        const Mesh& beltLevel = *belt->levels()[std::min(k, belt->levels().size() - 1)].mesh;
        EXPECT_EQ(slotTriangles(level, 0), bodyLevel.triangleCount());
        EXPECT_EQ(slotTriangles(level, 1), beltLevel.triangleCount() + Mesh::Box()->triangleCount());
        EXPECT_LE(FarthestFrom(level, parts), std::max(levels[k].error, ownError) * 1.001f + 1e-6f);
        if (k > 0) {
            EXPECT_GT(levels[k].error, levels[k - 1].error);
        }
        ExpectFacingOut(level);

        for (int slot = 0; slot < 2; ++slot)
            for (uint32_t i : level.submeshes[size_t(slot)]) {
                const MeshVertex& v = level.vertices[i];
                const RGBA8 want = slot == 0              ? red.ToRGBA8()
                                   : v.position.x < -2.0f ? Color::white.ToRGBA8()
                                                          : blue.ToRGBA8();
                ASSERT_EQ(v.color, want);
            }
        size_t boxCorners = 0;
        for (const MeshVertex& v : level.vertices)
            boxCorners += v.position.x < -2.0f;
        EXPECT_EQ(boxCorners, Mesh::Box()->vertices.size());

        // No corner of the body within the belt's height pokes out through a side of the belt.
        const auto& beltTriangles = level.submeshes[1];
        for (size_t t = 0; t < beltTriangles.size(); t += 3) {
            const MeshVertex& a = level.vertices[beltTriangles[t]];
            if (a.position.x < -2.0f || std::abs(a.normal.y) > 0.5f) continue;  // the box, the belt's caps
            const Vector3 b = level.vertices[beltTriangles[t + 1]].position,
                          c = level.vertices[beltTriangles[t + 2]].position;
            const Vector3 outward = Vector3::Cross(b - a.position, c - a.position).normalized();
            for (uint32_t i : level.submeshes[0]) {
                const Vector3 p = level.vertices[i].position;
                if (std::abs(p.y - kBeltY) > kBeltHeight * 0.5f) continue;
                ASSERT_LE(Vector3::Dot(p - a.position, outward), 1e-5f) << "body corner at " << p;
            }
        }
    }

    // Parts without levels give a model without any.
    MeshBuilder boxes;
    boxes.Add(*Mesh::Box()).Add(*Mesh::Box(), Matrix4x4::Translate({2, 0, 0}));
    EXPECT_TRUE(boxes.Build()->levels().empty());
}

Matrix4x4 LookingAlongZ() {
    return Matrix4x4::Scale({1, 1, -1});  // a camera at the origin looking down +z
}

TEST(LevelOfDetail, UnitsPerPixelFollowDistanceAndProjection) {
    const Bounds unit{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
    const float reach = std::sqrt(3.0f) * 0.5f;
    const Matrix4x4 perspective = Matrix4x4::Perspective(60.0f, 0.5f, 0.3f, 1000.0f) * LookingAlongZ();
    // 60 degrees over 200 pixels: at distance w one pixel spans 2 w tan 30 / 200.
    const float perUnitDistance = 2.0f * std::tan(Mathf::Deg2Rad * 30.0f) / 200.0f;
    struct Case {
        const char* name;
        Matrix4x4 viewProjection, model;
        float want;
    };
    const Case cases[] = {
        {"ahead at 10", perspective, Matrix4x4::Translate({0, 0, 10}), (10.0f - reach) * perUnitDistance},
        {"ahead at 40", perspective, Matrix4x4::Translate({0, 0, 40}), (40.0f - reach) * perUnitDistance},
        {"scaled up, nearer its near side", perspective,
         Matrix4x4::TRS({0, 0, 40}, Quaternion::identity, {4, 4, 4}),
         (40.0f - 4.0f * reach) * perUnitDistance},
        {"across the camera's plane", perspective, Matrix4x4::Translate({0, 0, 0.5f}), 0.0f},
        {"behind", perspective, Matrix4x4::Translate({0, 0, -10}), 0.0f},
        {"orthographic, near", Matrix4x4::Ortho(-5, 5, -10, 10, 0.1f, 100.0f) * LookingAlongZ(),
         Matrix4x4::Translate({0, 0, 5}), 0.1f},
        {"orthographic, far", Matrix4x4::Ortho(-5, 5, -10, 10, 0.1f, 100.0f) * LookingAlongZ(),
         Matrix4x4::Translate({0, 0, 80}), 0.1f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(UnitsPerPixel(unit, c.model, c.viewProjection, 100, 200), c.want, c.want * 1e-3f + 1e-6f)
            << c.name;

    // Off to the side a step toward the camera shows too: a pixel there spans less.
    const float side = UnitsPerPixel(unit, Matrix4x4::Translate({5, 0, 10}), perspective, 100, 200);
    EXPECT_GT(side, 0.0f);
    EXPECT_LT(side, (10.0f - reach) * perUnitDistance);
    EXPECT_EQ(UnitsPerPixel(Bounds{}, Matrix4x4::Translate({0, 0, 10}), perspective, 100, 200), 0.0f);
    EXPECT_EQ(UnitsPerPixel(unit, Matrix4x4::Translate({0, 0, 10}), perspective, 0, 200), 0.0f);
}

TEST(LevelOfDetail, FarAndSmallDrawCoarserLevelsThanNearAndLarge) {
    auto sphere = Mesh::Sphere();
    const Matrix4x4 vp = Matrix4x4::Perspective(60.0f, 0.5625f, 0.3f, 1000.0f) * LookingAlongZ();
    auto drawn = [&](Vector3 at, float scale, float pixels) {
        return LevelToDraw(*sphere, Matrix4x4::TRS(at, Quaternion::identity, Vector3::one * scale), vp, 1080,
                           1920, pixels)
            .triangleCount();
    };
    const size_t full = sphere->triangleCount();
    EXPECT_EQ(drawn({0, 0, 2}, 1, 1.0f), full);
    EXPECT_LT(drawn({0, 0, 30}, 1, 1.5f), full);
    EXPECT_LT(drawn({0, 0, 300}, 1, 1.5f), drawn({0, 0, 30}, 1, 1.5f));
    EXPECT_GT(drawn({0, 0, 30}, 4, 1.5f), drawn({0, 0, 30}, 1, 1.5f));
    EXPECT_GT(drawn({0, 0, 30}, 1, 0.5f), drawn({0, 0, 30}, 1, 1.5f));
    EXPECT_EQ(drawn({0, 0, 300}, 1, 0.0f), full);

    // The level drawn is within the pixels asked for: its error at that distance, in pixels.
    const Matrix4x4 model = Matrix4x4::Translate({0, 0, 30});
    const Mesh& level = LevelToDraw(*sphere, model, vp, 1080, 1920, 1.5f);
    ASSERT_NE(&level, sphere.get());
    const float units = UnitsPerPixel(sphere->bounds(), model, vp, 1080, 1920);
    for (const MeshLevel& l : sphere->levels())
        if (l.mesh.get() == &level) {
            EXPECT_LE(l.error / units, 1.5f);
        }
}

// The render system draws far meshes through their levels, near ones and (with levels off) all
// of them in full.
TEST(LevelOfDetail, TheRenderSystemDrawsLevelsByDistance) {
    Screen::Reset();
    Screen::SetSize(1080, 1920);
    World world;
    const World::CurrentScope scope(world);
    RenderSystem& rs = RenderSystem::Of(world);
    rs.SetStaticMergeFrames(0);
    SceneObject* cam = world.CreateObject("Camera");
    cam->AddComponent<Camera>()->farClipPlane = 500.0f;
    SceneObject* near = CreatePrimitive(PrimitiveType::Capsule, "Near");
    near->transform()->SetPosition({0, 0, 3});
    SceneObject* far = CreatePrimitive(PrimitiveType::Capsule, "Far");
    far->transform()->SetPosition({0, 0, 200});
    const Mesh* full = near->GetComponent<MeshRenderer>()->mesh().get();

    auto meshAt = [&](float z) -> const Mesh* {
        for (const MeshDraw& d : rs.BuildFrame().views.at(0).opaque)
            if (d.model.GetPosition().z == z) return d.mesh;
        return nullptr;
    };
    EXPECT_EQ(rs.levelErrorPixels(), RenderSystem::kDefaultLevelErrorPixels);
    EXPECT_EQ(meshAt(3), full);
    const Mesh* farMesh = meshAt(200);
    ASSERT_NE(farMesh, nullptr);
    EXPECT_LT(farMesh->triangleCount(), full->triangleCount());
    rs.SetLevelErrorPixels(0.0f);
    EXPECT_EQ(meshAt(200), full);
    Screen::Reset();
}

// Standing scenery merges at the level its views need: it stays merged as the camera backs away,
// and leaves its batch in the frame the camera comes near enough to need finer, to merge again
// at that level once settled.
TEST(LevelOfDetail, MergedSceneryKeepsALevelFineEnoughForEveryView) {
    Screen::Reset();
    Screen::SetSize(1080, 1920);
    World world;
    const World::CurrentScope scope(world);
    RenderSystem& rs = RenderSystem::Of(world);
    constexpr int kSettle = 2;
    rs.SetStaticMergeFrames(kSettle);
    SceneObject* cam = world.CreateObject("Camera");
    cam->AddComponent<Camera>()->farClipPlane = 500.0f;
    SceneObject* ball = CreatePrimitive(PrimitiveType::Sphere, "Ball");
    ball->transform()->SetPosition({0, 0, 40});
    const Mesh& full = *ball->GetComponent<MeshRenderer>()->mesh();

    auto settle = [&] {
        for (int i = 0; i <= kSettle; ++i)
            rs.BuildFrame();
        ASSERT_EQ(rs.staticScenery().batches().size(), 1u);
    };
    auto batchTriangles = [&] { return rs.staticScenery().batches().front()->indices.size() / 3; };
    settle();
    const size_t atForty = batchTriangles();
    EXPECT_LT(atForty, full.triangleCount());
    EXPECT_EQ(atForty, LevelToDraw(full, ball->transform()->localToWorldMatrix(),
                                   rs.frame().views[0].projection * rs.frame().views[0].view, 1080, 1920,
                                   rs.levelErrorPixels())
                           .triangleCount());

    const uint64_t version = rs.staticScenery().batches().front()->version;
    cam->transform()->SetPosition({0, 0, -100});  // farther: the level merged is finer than needed
    rs.BuildFrame();
    EXPECT_EQ(rs.staticScenery().mergedCount(), 1u);
    EXPECT_EQ(rs.staticScenery().batches().front()->version, version);

    cam->transform()->SetPosition({0, 0, 38});  // two away: only the full sphere will do
    const RenderFrame& close = rs.BuildFrame();
    EXPECT_EQ(rs.staticScenery().mergedCount(), 0u);
    ASSERT_EQ(close.views[0].opaque.size(), 1u);
    EXPECT_EQ(close.views[0].opaque[0].mesh, &full);
    settle();
    EXPECT_EQ(batchTriangles(), full.triangleCount());
    Screen::Reset();
}

}  // namespace
}  // namespace engine
