#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

constexpr int kSettle = 3;

// One world of standing scenery: shared and own materials, a two-slot model, rotated, scaled and
// mirrored placements, and a mesh of its own that can be edited.
struct Yard {
    World world;
    NullRenderer null;
    Material stone{"Stone", Color(0.6f, 0.6f, 0.55f)};
    Material wood{"Wood", Color(0.7f, 0.45f, 0.2f)};
    Material paint{"Paint", Color(0.2f, 0.4f, 0.9f)};
    // Shared by both yards of a test, so that their triangles name the same texture.
    static inline const std::shared_ptr<Texture> planks =
        std::make_shared<Texture>(2, 2, std::vector<RGBA8>(4, RGBA8{200, 150, 90, 255}));
    std::shared_ptr<Mesh> own;
    std::vector<SceneObject*> objects;

    explicit Yard(int mergeFrames) {
        const World::CurrentScope scope(world);
        RenderSystem::Of(world).SetStaticMergeFrames(mergeFrames);
        SceneObject* cam = world.CreateObject("Camera");
        cam->transform()->SetPosition({0, 12, -12});
        cam->transform()->LookAt({0, 0, 0});
        cam->AddComponent<Camera>();

        auto add = [&](PrimitiveType type, const char* name, Vector3 at, Material* material) {
            SceneObject* o = CreatePrimitive(type, name);
            o->transform()->SetPosition(at);
            o->GetComponent<MeshRenderer>()->SetSharedMaterial(material);
            objects.push_back(o);
            return o;
        };
        add(PrimitiveType::Plane, "Ground", {0, 0, 0}, &stone);
        add(PrimitiveType::Cube, "Crate", {2, 0.5f, 1}, &wood)->transform()->SetEulerAngles({0, 30, 0});
        add(PrimitiveType::Cube, "Wall", {-3, 1, 2}, &stone)->transform()->SetLocalScale({4, 2, 0.3f});
        SceneObject* barrel = add(PrimitiveType::Cylinder, "Barrel", {0, 1, 3}, &wood);
        barrel->transform()->SetLocalScale({-1, 1, 1});  // mirrored
        barrel->GetComponent<MeshRenderer>()->material()->SetMainColor(Color(0.3f, 0.8f, 0.3f));
        add(PrimitiveType::Sphere, "Ball", {-1, 0.5f, -1}, &paint);

        MeshBuilder builder;  // a post and its cap in two slots, tinted through vertex colours
        builder.Add(*Mesh::Box({0.3f, 2, 0.3f}), Matrix4x4::Translate({0, 1, 0}), Color(0.9f, 0.8f, 0.7f), 0);
        builder.Add(*Mesh::Sphere(0.25f), Matrix4x4::Translate({0, 2.1f, 0}), Color(1, 0.5f, 0.5f), 1);
        own = builder.Build();
        SceneObject* post = world.CreateObject("Post");
        post->transform()->SetPosition({4, 0, -2});
        auto* r = post->AddComponent<MeshRenderer>();
        r->SetMesh(own);
        r->SetSharedMaterials({&stone, &paint});
        objects.push_back(post);
    }

    SceneObject* Find(const std::string& name) const {
        for (SceneObject* o : objects)
            if (o->GetName() == name) return o;
        return nullptr;
    }
    // One frame through the render system; `frames` more to let things settle.
    const RenderFrame& Tick(int frames = 1) {
        const RenderSystem::RendererScope drawing(&null);
        for (int i = 0; i < frames; ++i)
            world.Tick(1.0f / 60.0f);
        return RenderSystem::Of(world).frame();
    }
    const StaticScenery& scenery() { return RenderSystem::Of(world).staticScenery(); }
};

// A triangle as it would reach the screen: world positions, normals as the shader gets them,
// colours (draw colour times vertex colour), shader and texture.
struct Triangle {
    std::array<float, 9> position;
    std::array<float, 9> normal;
    std::array<float, 12> color;
    int shader;
    const Texture* texture;
};

std::vector<Triangle> Expand(const CameraView& view) {
    std::vector<Triangle> out;
    for (const StaticBatch* b : view.batches) {
        for (size_t i = 0; i + 2 < b->indices.size(); i += 3) {
            Triangle t{};
            for (int k = 0; k < 3; ++k) {
                const BatchVertex& v = b->vertices.at(b->indices[i + size_t(k)]);
                for (int c = 0; c < 3; ++c) {
                    t.position[size_t(k * 3 + c)] = (&v.position.x)[c];
                    t.normal[size_t(k * 3 + c)] = (&v.normal.x)[c];
                }
                for (int c = 0; c < 4; ++c)
                    t.color[size_t(k * 4 + c)] = (&v.color.r)[c];
            }
            t.shader = int(b->shader);
            t.texture = b->texture.get();
            out.push_back(t);
        }
    }
    for (const MeshDraw& d : view.opaque) {
        float n[12];
        NormalMatrixOf(d.model, n);
        const auto& indices = d.mesh->submeshes.at(size_t(d.submesh));
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            Triangle t{};
            for (int k = 0; k < 3; ++k) {
                const MeshVertex& v = d.mesh->vertices.at(indices[i + size_t(k)]);
                const Vector3 p = d.model.MultiplyPoint3x4(v.position);
                const Vector3 nn{n[0] * v.normal.x + n[4] * v.normal.y + n[8] * v.normal.z,
                                 n[1] * v.normal.x + n[5] * v.normal.y + n[9] * v.normal.z,
                                 n[2] * v.normal.x + n[6] * v.normal.y + n[10] * v.normal.z};
                const Color vc = Color::FromRGBA8(v.color);
                const float color[4] = {d.color.r * vc.r, d.color.g * vc.g, d.color.b * vc.b, d.color.a * vc.a};
                for (int c = 0; c < 3; ++c) {
                    t.position[size_t(k * 3 + c)] = (&p.x)[c];
                    t.normal[size_t(k * 3 + c)] = (&nn.x)[c];
                }
                for (int c = 0; c < 4; ++c)
                    t.color[size_t(k * 4 + c)] = color[c];
            }
            t.shader = int(d.material->shader);
            t.texture = d.material->mainTexture.get();
            out.push_back(t);
        }
    }
    // An order that does not depend on how the triangles were grouped into draws.
    auto key = [](const Triangle& t) {
        std::array<long, 9> k{};
        for (size_t i = 0; i < 9; ++i)
            k[i] = std::lround(t.position[i] * 1000.0f);
        return k;
    };
    std::sort(out.begin(), out.end(), [&](const Triangle& a, const Triangle& b) { return key(a) < key(b); });
    return out;
}

// The opaque scenery of both frames is the same set of triangles, and the transparent draws the
// same list in the same order.
void ExpectSameScene(const RenderFrame& merged, const RenderFrame& plain, const std::string& when) {
    ASSERT_EQ(merged.views.size(), 1u);
    ASSERT_EQ(plain.views.size(), 1u);
    EXPECT_TRUE(plain.views[0].batches.empty()) << when;
    const std::vector<Triangle> a = Expand(merged.views[0]), b = Expand(plain.views[0]);
    ASSERT_EQ(a.size(), b.size()) << when;
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(when + ", triangle " + std::to_string(i));
        for (size_t k = 0; k < 9; ++k) {
            ASSERT_NEAR(a[i].position[k], b[i].position[k], 1e-4f);
            ASSERT_NEAR(a[i].normal[k], b[i].normal[k], 1e-4f);
        }
        for (size_t k = 0; k < 12; ++k)
            ASSERT_NEAR(a[i].color[k], b[i].color[k], 1e-6f);
        ASSERT_EQ(a[i].shader, b[i].shader);
        ASSERT_EQ(a[i].texture, b[i].texture);
    }
    const auto& ta = merged.views[0].transparent;
    const auto& tb = plain.views[0].transparent;
    ASSERT_EQ(ta.size(), tb.size()) << when;
    for (size_t i = 0; i < ta.size(); ++i) {
        EXPECT_EQ(ta[i].mesh->vertices.size(), tb[i].mesh->vertices.size()) << when;
        EXPECT_EQ(ta[i].submesh, tb[i].submesh) << when;
        EXPECT_EQ(ta[i].model.m, tb[i].model.m) << when;
        EXPECT_EQ(ta[i].color, tb[i].color) << when;
    }
}

class StaticSceneryTest : public testing::Test {
protected:
    void SetUp() override {
        Screen::Reset();
        Screen::SetSize(540, 960);
    }
    void TearDown() override { Screen::Reset(); }
};

// Scenery that stands still for the settle time draws as one batch per shader and texture, and
// shows exactly what the unmerged draws show.
TEST_F(StaticSceneryTest, StandingSceneryMergesIntoOneDrawPerShaderAndTexture) {
    Yard merged(kSettle), plain(0);
    const RenderFrame& first = merged.Tick();
    EXPECT_TRUE(first.views[0].batches.empty()) << "nothing has stood still long enough yet";
    ExpectSameScene(merged.Tick(kSettle), plain.Tick(kSettle + 1), "settled");
    const CameraView& view = merged.Tick().views[0];
    ASSERT_EQ(view.batches.size(), 1u) << "all lit and untextured";
    EXPECT_EQ(view.batches[0]->renderers, merged.objects.size());
    EXPECT_TRUE(view.opaque.empty());
    EXPECT_EQ(merged.scenery().mergedCount(), merged.objects.size());

    // A texture is a batch of its own; an unlit material is another.
    merged.wood.mainTexture = merged.planks;
    plain.wood.mainTexture = plain.planks;
    merged.paint.shader = plain.paint.shader = ShaderKind::Unlit;
    merged.Tick(kSettle * 4);
    plain.Tick(kSettle * 4);
    ExpectSameScene(merged.Tick(), plain.Tick(), "textured and unlit");
    const CameraView& split = merged.Tick().views[0];
    EXPECT_EQ(split.batches.size(), 3u);
    EXPECT_TRUE(split.opaque.empty());
}

// Whatever changes a renderer's draws takes it out of its batch in that same frame: each change is
// made to a settled merged yard and to an unmerged one, and their frames compared at once, and
// again once everything has had time to settle.
TEST_F(StaticSceneryTest, ARendererThatChangesLeavesItsBatchInTheSameFrame) {
    struct Case {
        const char* what;
        std::function<void(Yard&)> change;
        size_t mergedAfter;    // renderers still merged right after the change (of 6)
        size_t mergedSettled;  // and once everything has had time to settle
        size_t transparentAfter;
    };
    const Case cases[] = {
        {"moved", [](Yard& y) { y.Find("Crate")->transform()->SetPosition({2.5f, 0.5f, 1}); }, 5, 6, 0},
        {"turned", [](Yard& y) { y.Find("Wall")->transform()->Rotate({0, 10, 0}); }, 5, 6, 0},
        {"destroyed", [](Yard& y) { y.world.Destroy(y.Find("Ball")); }, 5, 5, 0},
        {"deactivated", [](Yard& y) { y.Find("Barrel")->SetActive(false); }, 5, 5, 0},
        {"deactivated and back",
         [](Yard& y) {
             y.Find("Barrel")->SetActive(false);
             y.Tick();
             y.Find("Barrel")->SetActive(true);
         },
         5, 6, 0},
        {"renderer disabled", [](Yard& y) { y.Find("Post")->GetComponent<MeshRenderer>()->SetEnabled(false); }, 5, 5, 0},
        {"shared material recoloured", [](Yard& y) { y.stone.SetMainColor(Color(0.9f, 0.1f, 0.1f)); }, 3, 6, 0},
        {"own copy recoloured",
         [](Yard& y) { y.Find("Crate")->GetComponent<MeshRenderer>()->material()->SetMainColor(Color::red); }, 5, 6, 0},
        {"another material",
         [](Yard& y) { y.Find("Ball")->GetComponent<MeshRenderer>()->SetSharedMaterial(&y.wood); }, 5, 6, 0},
        {"property block",
         [](Yard& y) {
             MaterialPropertyBlock block;
             block.SetColor(Material::kDefaultMainColor, Color(0.1f, 0.9f, 0.1f));
             y.Find("Wall")->GetComponent<MeshRenderer>()->SetPropertyBlock(block);
         },
         5, 6, 0},
        {"faded",
         [](Yard& y) {
             MaterialPropertyBlock block;
             block.SetColor(Material::kDefaultMainColor, Color(1, 1, 1, 0.5f));
             y.Find("Wall")->GetComponent<MeshRenderer>()->SetPropertyBlock(block);
         },
         5, 5, 1},
        {"transparent material", [](Yard& y) { y.paint.transparent = true; }, 4, 4, 2},
        {"light ray", [](Yard& y) { y.wood.SetFloat(Material::kLightRayOffset, 10.0f); }, 5, 5, 0},
        {"mesh edited",
         [](Yard& y) {
             for (MeshVertex& v : y.own->vertices)
                 v.position.y *= 1.5f;
             y.own->MarkChanged();
         },
         5, 6, 0},
        {"mesh swapped", [](Yard& y) { y.Find("Crate")->GetComponent<MeshRenderer>()->SetMesh(Mesh::Sphere()); }, 5, 6, 0},
        {"textured", [](Yard& y) { y.wood.mainTexture = y.planks; }, 5, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Yard merged(kSettle), plain(0);
        merged.Tick(kSettle + 1);
        plain.Tick();
        ASSERT_EQ(merged.scenery().mergedCount(), 6u);
        {
            const World::CurrentScope scope(merged.world);
            c.change(merged);
        }
        {
            const World::CurrentScope scope(plain.world);
            c.change(plain);
        }
        const RenderFrame& now = merged.Tick();
        ExpectSameScene(now, plain.Tick(), std::string(c.what) + ", the same frame");
        EXPECT_EQ(merged.scenery().mergedCount(), c.mergedAfter);
        EXPECT_EQ(now.views[0].transparent.size(), c.transparentAfter);

        // Left alone again, what can be merged is merged again, and still shows the same.
        merged.Tick(kSettle * 40);
        ExpectSameScene(merged.Tick(), plain.Tick(), std::string(c.what) + ", settled again");
        EXPECT_EQ(merged.scenery().mergedCount(), c.mergedSettled);
    }
}

// Something that keeps moving never joins a batch, and one that moves now and then waits longer
// each time before it is merged again, so it does not rebuild its batch every few frames.
TEST_F(StaticSceneryTest, MovingThingsStayOutAndRestlessOnesWaitLonger) {
    Yard yard(kSettle);
    SceneObject* crate = yard.Find("Crate");
    const World::CurrentScope scope(yard.world);
    for (int i = 0; i < kSettle * 10; ++i) {
        crate->transform()->SetPosition({2, 0.5f, 1.0f + 0.01f * float(i)});
        yard.Tick();
    }
    EXPECT_EQ(yard.scenery().mergedCount(), 5u);

    // Once it stands still it joins; each time it leaves again, it waits twice as long as before.
    yard.Tick(kSettle);
    EXPECT_EQ(yard.scenery().mergedCount(), 6u);
    for (int wait : {2 * kSettle, 4 * kSettle, 8 * kSettle}) {
        SCOPED_TRACE(wait);
        crate->transform()->Translate({0.5f, 0, 0});
        yard.Tick();
        EXPECT_EQ(yard.scenery().mergedCount(), 5u);
        yard.Tick(wait - 1);
        EXPECT_EQ(yard.scenery().mergedCount(), 5u);
        yard.Tick();
        EXPECT_EQ(yard.scenery().mergedCount(), 6u);
    }

    // Merging turned off takes everything apart at once.
    RenderSystem::Of(yard.world).SetStaticMergeFrames(0);
    const RenderFrame& apart = yard.Tick();
    EXPECT_TRUE(apart.views[0].batches.empty());
    EXPECT_EQ(yard.scenery().mergedCount(), 0u);
    EXPECT_TRUE(yard.scenery().batches().empty());
}

// Merged scenery outside the view is left out as a whole, and counted as culled.
TEST_F(StaticSceneryTest, ABatchWhollyOutsideTheViewIsCulled) {
    Yard yard(kSettle);
    yard.Tick(kSettle + 1);
    SceneObject* cam = yard.world.FindObject("Camera");
    cam->transform()->SetPosition({0, 12, 200});
    cam->transform()->LookAt({0, 12, 400});
    const CameraView& view = yard.Tick().views[0];
    EXPECT_TRUE(view.batches.empty());
    EXPECT_EQ(view.culled, yard.objects.size());
}

// What no camera may see is not merged: it stays culled on its own instead of widening a batch
// that is in view, and joins once a camera turns to it.
TEST_F(StaticSceneryTest, SceneryOutOfViewJoinsOnlyOnceACameraMaySeeIt) {
    Yard yard(kSettle);
    SceneObject* far = nullptr;
    {
        const World::CurrentScope scope(yard.world);
        far = CreatePrimitive(PrimitiveType::Cube, "Far");
        far->transform()->SetPosition({300, 0, 0});
        far->GetComponent<MeshRenderer>()->SetSharedMaterial(&yard.stone);
    }
    const CameraView& settled = yard.Tick(kSettle * 4).views[0];
    EXPECT_EQ(yard.scenery().mergedCount(), 6u);
    EXPECT_EQ(settled.culled, 1u);
    ASSERT_EQ(settled.batches.size(), 1u);
    EXPECT_LT(settled.batches[0]->bounds.max.x, 50.0f);

    SceneObject* cam = yard.world.FindObject("Camera");
    cam->transform()->SetPosition({300, 10, -10});
    cam->transform()->LookAt({300, 0, 0});
    const CameraView& seen = yard.Tick().views[0];
    EXPECT_EQ(yard.scenery().mergedCount(), 7u);
    ASSERT_EQ(seen.batches.size(), 1u);
    EXPECT_EQ(seen.batches[0]->renderers, 7u);
    EXPECT_TRUE(seen.opaque.empty());
}

}  // namespace
}  // namespace engine
