#include <gtest/gtest.h>

#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <vector>
#include <memory>
#include <optional>
#include <string>

#include "engine/backends/gles/gles_renderer.h"
#include "engine/backends/sdl/window.h"
#include "engine/core/log.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "support/gl_driver.h"
#include "support/gl_window.h"

// LeakSanitizer finds this hook by its exact name, so it needs C linkage and must stay outside the
// namespaces.
extern "C" const char* __lsan_default_suppressions() {
    return SY_GL_LEAK_SUPPRESSIONS;
}

namespace engine {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 240;

class GlesRenderTest : public testing::Test {
protected:
    void SetUp() override {
        Screen::Reset();
        std::string error;
        window_ = sy_test::OpenHiddenGlWindow(kWidth, kHeight, error);
        if (!window_) GTEST_SKIP() << "no GL display: " << error;
        renderer_ = GlesRenderer::Create(error);
        ASSERT_TRUE(renderer_) << error;
        renderer_->SetCaptureFrames(true);
    }
    void TearDown() override {
        RenderSystem::SetRenderer(nullptr);
        renderer_.reset();
        window_.reset();
        Screen::Reset();
    }

    // Reads back the frame drawn last and draws nothing itself. A wrong size is reported, but the
    // test carries on with the image.
    CapturedImage Capture() {
        CapturedImage image;
        EXPECT_TRUE(renderer_->Capture(image));
        EXPECT_EQ(image.width, kWidth);
        EXPECT_EQ(image.height, kHeight);
        return image;
    }

    std::unique_ptr<Window> window_;
    std::unique_ptr<GlesRenderer> renderer_;
};

// A camera placed at `at` (turned to `target` when given) that clears to `background`.
Camera* AddCamera(World& world, Vector3 at, std::optional<Vector3> target, Color background) {
    SceneObject* o = world.CreateObject("Camera");
    o->transform()->SetPosition(at);
    if (target) o->transform()->LookAt(*target);
    auto* camera = o->AddComponent<Camera>();
    camera->backgroundColor = background;
    return camera;
}

// A sun shining along the direction of `euler`.
Light* AddSun(World& world, Vector3 euler) {
    SceneObject* o = world.CreateObject("Sun");
    o->transform()->SetEulerAngles(euler);
    return o->AddComponent<Light>();
}

// Compares red, green and blue within the tolerance and leaves alpha out. The row counts from the
// top of the image.
void ExpectColor(const CapturedImage& image, int x, int yFromTop, RGBA8 want, int tolerance = 6) {
    const RGBA8 got = image.At(x, yFromTop);
    EXPECT_NEAR(got.r, want.r, tolerance) << "at " << x << "," << yFromTop;
    EXPECT_NEAR(got.g, want.g, tolerance) << "at " << x << "," << yFromTop;
    EXPECT_NEAR(got.b, want.b, tolerance) << "at " << x << "," << yFromTop;
}

// Fills in what the four corners of a shape share: the colour, the half width and half height in
// the first two params, and the shape kind as a float in extra[0]. AddShape reads the half sizes
// back from there and sets the position, local and uv of each corner.
SpriteVertex ShapeVertex(ShapeKind shape, Color color, float hw, float hh) {
    SpriteVertex v;
    v.color = color.ToRGBA8();
    v.params[0] = hw;
    v.params[1] = hh;
    v.params[3] = 4.0f;
    v.extra[0] = float(static_cast<int>(shape));
    return v;
}

// Quad in overlay pixels centred at (cx, cy), bottom-left origin.
void AddShape(SpriteList& list, SpriteVertex v, float cx, float cy) {
    const float hw = v.params[0], hh = v.params[1];
    SpriteVertex c[4] = {v, v, v, v};
    // The corners run bottom-left, top-left, top-right, bottom-right. With half sizes 20 and 10
    // around (30, 220) the quad covers x 10 to 50 and y 210 to 230, which is rows 10 to 30 of the
    // 240-row image.
    const float sx[4] = {-1, -1, 1, 1}, sy[4] = {-1, 1, 1, -1};
    for (int i = 0; i < 4; ++i) {
        c[i].position = {cx + sx[i] * hw, cy + sy[i] * hh, 0};
        c[i].local = {sx[i] * hw, sy[i] * hh};
        c[i].uv = {0.5f, 0.5f};
    }
    list.AddQuad(nullptr, c);
}

TEST_F(GlesRenderTest, DrawsOpaqueThenTransparentThenOverlay) {
    auto box = Mesh::Box();
    Material red("Red", Color(1, 0, 0, 1), ShaderKind::Unlit);
    Material glass("Glass", Color(0, 0, 1, 0.5f), ShaderKind::Unlit);
    glass.transparent = true;

    RenderFrame frame;
    frame.width = kWidth;
    frame.height = kHeight;
    CameraView view = sy_test::MakeView(kWidth, kHeight, Color(0, 1, 0, 1));
    // A red box in the middle, the left half behind a blue half-transparent pane.
    MeshDraw opaque{box.get(), 0, &red, nullptr, Matrix4x4::identity, red.color(), 5.0f};
    MeshDraw pane{box.get(),
                  0,
                  &glass,
                  nullptr,
                  Matrix4x4::TRS({-1.0f, 0, -1.0f}, Quaternion::identity, {2.0f, 4.0f, 0.1f}),
                  glass.color(),
                  4.0f};
    view.opaque.push_back(opaque);
    view.transparent.push_back(pane);
    frame.views.push_back(view);

    SpriteList overlay;
    AddShape(overlay, ShapeVertex(ShapeKind::RoundedRect, Color::white, 20, 10), 30, 220);   // top-left
    AddShape(overlay, ShapeVertex(ShapeKind::Ellipse, Color(1, 1, 0, 1), 15, 15), 130, 20);  // bottom-right
    AddShape(overlay, ShapeVertex(ShapeKind::Ring, Color::black, 15, 15), 130, 60);
    frame.overlay = &overlay;

    renderer_->Render(frame);
    const CapturedImage image = Capture();

    ExpectColor(image, 150, 120, {0, 255, 0, 255});      // background
    ExpectColor(image, 100, 120, {255, 0, 0, 255});      // right half of the box: red
    ExpectColor(image, 70, 120, {128, 0, 127, 255}, 8);  // behind the pane: red and blue mixed
    ExpectColor(image, 30, 20, {255, 255, 255, 255});    // the rounded rect at the top-left
    ExpectColor(image, 130, 220, {255, 255, 0, 255});    // ellipse centre
    ExpectColor(image, 110, 200, {0, 255, 0, 255});      // outside the ellipse's corner
    ExpectColor(image, 130, 180, {0, 255, 0, 255});      // the ring's hole
    ExpectColor(image, 117, 180, {0, 0, 0, 255}, 40);    // the ring's line
    // The ellipse edge is antialiased: its rim has blended pixels, not only yellow and green.
    int blended = 0;
    for (int y = 203; y <= 237; ++y)
        for (int x = 113; x <= 147; ++x) {
            const RGBA8 c = image.At(x, y);
            blended += c.r > 30 && c.r < 225;
        }
    EXPECT_GT(blended, 20);
    if (const char* out = std::getenv("SY_RENDER_TEST_PNG")) {
        std::string error;
        EXPECT_TRUE(WritePng(out, image, error)) << error;
    }
}

// Boxes of one mesh in two materials and four colours go out as one instanced draw, each still at
// its own place in its own colour; drawn again, the frame needs fewer GL calls and looks the same.
TEST_F(GlesRenderTest, RepeatedMeshesAreOneDrawWithEachInstanceInPlace) {
    auto box = Mesh::Box();
    Material a("A", Color::white, ShaderKind::Unlit);
    Material b("B", Color::white, ShaderKind::Unlit);

    RenderFrame frame;
    frame.width = kWidth;
    frame.height = kHeight;
    CameraView view = sy_test::MakeView(kWidth, kHeight, Color(0, 0, 0, 1));
    struct Case {
        float x;
        Color color;
        Material* material;
        RGBA8 want;
        int column;  // where x lands on screen
    };
    const Case cases[] = {{-1.5f, Color(1, 0, 0, 1), &a, {255, 0, 0, 255}, 18},
                          {-0.5f, Color(0, 1, 0, 1), &b, {0, 255, 0, 255}, 59},
                          {0.5f, Color(0, 0, 1, 1), &a, {0, 0, 255, 255}, 101},
                          {1.5f, Color(1, 1, 0, 1), &b, {255, 255, 0, 255}, 142}};
    for (const Case& c : cases) {
        const Matrix4x4 model = Matrix4x4::TRS({c.x, 0, 0}, Quaternion::identity, {0.6f, 0.6f, 0.6f});
        view.opaque.push_back({box.get(), 0, c.material, nullptr, model, c.color, 5.0f});
    }
    frame.views.push_back(view);

    renderer_->Render(frame);
    const GlesRenderer::Stats first = renderer_->lastFrameStats();
    const CapturedImage image = Capture();
    EXPECT_EQ(first.draws, 1u);
    EXPECT_EQ(first.triangles, 4u * box->triangleCount());  // every instance's
    for (const Case& c : cases) {
        ExpectColor(image, c.column, 120, c.want);
        ExpectColor(image, c.column, 120 + 30, {0, 0, 0, 255});  // below the box: background
    }
    ExpectColor(image, 38, 120, {0, 0, 0, 255});  // between the first two boxes

    renderer_->Render(frame);
    const GlesRenderer::Stats again = renderer_->lastFrameStats();
    EXPECT_EQ(again.draws, 1u);
    EXPECT_LT(again.glCalls, first.glCalls);
    EXPECT_EQ(Capture().rgba, image.rgba);

    // Unchanged instances are not sent again; a moved one is, and shows where it went.
    frame.views[0].opaque[0].model =
        Matrix4x4::TRS({cases[0].x, -1.2f, 0}, Quaternion::identity, {0.6f, 0.6f, 0.6f});
    renderer_->Render(frame);
    EXPECT_GT(renderer_->lastFrameStats().glCalls, again.glCalls);  // the instances sent again
    const CapturedImage moved = Capture();
    ExpectColor(moved, cases[0].column, 120, {0, 0, 0, 255});
    ExpectColor(moved, cases[0].column, 163, cases[0].want);
    ExpectColor(moved, cases[1].column, 120, cases[1].want);
}

// A quad in overlay pixels centred at (cx, cy) showing the whole of `texture`, tinted.
void AddTextured(SpriteList& list, const std::shared_ptr<Texture>& texture, Color tint, float cx, float cy,
                 float half) {
    SpriteVertex v = ShapeVertex(ShapeKind::Textured, tint, half, half);
    SpriteVertex c[4] = {v, v, v, v};
    const float sx[4] = {-1, -1, 1, 1}, sy[4] = {-1, 1, 1, -1};
    for (int i = 0; i < 4; ++i) {
        c[i].position = {cx + sx[i] * half, cy + sy[i] * half, 0};
        c[i].local = {sx[i] * half, sy[i] * half};
        c[i].uv = {sx[i] < 0 ? 0.0f : 1.0f, sy[i] < 0 ? 0.0f : 1.0f};
    }
    list.AddQuad(texture, c);
}

// Shapes, an icon and glyph coverage alternate in the overlay yet go out as one draw from the
// shared atlas, each showing its own texels; a clipped run is a draw of its own, cut to its
// rectangle, and a nearest-filtered picture keeps a texture and a draw of its own.
TEST_F(GlesRenderTest, TheOverlayDrawsFromOneAtlasAsOneBatchPerClipRectangle) {
    // An icon of four colours (rows bottom-up) and glyph coverage: opaque left column, clear right.
    auto icon = std::make_shared<Texture>(
        2, 2, std::vector<RGBA8>{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}});
    auto glyphs = Texture::Coverage(2, 1, {255, 0});
    auto otherGlyphs = Texture::Coverage(2, 1, {0, 255});
    auto pixelArt = std::make_shared<Texture>(1, 1, std::vector<RGBA8>{{255, 0, 255, 255}});
    pixelArt->linearFilter = false;

    RenderFrame frame;
    frame.width = kWidth;
    frame.height = kHeight;
    frame.clearWithoutCamera = Color(0, 0, 0, 1);
    SpriteList overlay;
    AddShape(overlay, ShapeVertex(ShapeKind::RoundedRect, Color(0, 0, 1, 1), 70, 20), 80, 215);  // a bar at the top
    AddTextured(overlay, icon, Color::white, 40, 160, 30);
    AddShape(overlay, ShapeVertex(ShapeKind::Ellipse, Color::white, 15, 15), 120, 160);
    AddTextured(overlay, glyphs, Color(1, 1, 0, 1), 40, 90, 30);
    AddTextured(overlay, otherGlyphs, Color(0, 1, 1, 1), 120, 90, 30);
    overlay.SetClip(true, Rect(0, 0, 60, 60));  // only the left half of what follows shows
    AddShape(overlay, ShapeVertex(ShapeKind::RoundedRect, Color(1, 0, 0, 1), 50, 20), 60, 30);
    overlay.SetClip(false);
    frame.overlay = &overlay;

    renderer_->Render(frame);
    EXPECT_EQ(renderer_->lastFrameStats().draws, 2u);
    const CapturedImage image = Capture();
    const RGBA8 black{0, 0, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};
    const struct {
        int x, yFromTop;
        RGBA8 want;
    } spots[] = {
        {80, 25, blue},                                   // the bar
        {25, 65, {0, 0, 255, 255}},  {55, 65, {255, 255, 0, 255}},  // icon: top row
        {25, 95, {255, 0, 0, 255}},  {55, 95, {0, 255, 0, 255}},    // icon: bottom row
        {120, 80, white},                                  // ellipse
        {18, 150, {255, 255, 0, 255}}, {62, 150, black},   // coverage: left opaque, right clear
        {98, 150, black}, {142, 150, {0, 255, 255, 255}},  // the other atlas the other way round
        {30, 210, {255, 0, 0, 255}}, {90, 210, black},     // the clipped bar ends at x = 60
    };
    for (const auto& s : spots)
        ExpectColor(image, s.x, s.yFromTop, s.want, 10);

    AddTextured(overlay, pixelArt, Color::white, 140, 20, 10);
    renderer_->Render(frame);
    EXPECT_EQ(renderer_->lastFrameStats().draws, 3u);
    ExpectColor(Capture(), 140, 220, {255, 0, 255, 255});
}

TEST_F(GlesRenderTest, SceneThroughCameraLitMeshesAndBlobShadow) {
    World world;
    RenderSystem::SetRenderer(renderer_.get());
    RenderSettings::Reset();

    Camera* camera = AddCamera(world, {0, 6, -6}, Vector3{0, 0, 0}, Color(0, 0, 0, 1));
    Light* light = AddSun(world, {90, 0, 0});  // straight down
    light->color = Color::white;
    light->intensity = 0.5f;

    Material groundMat("Ground", Color(0.5f, 0.5f, 0.5f, 1));
    SceneObject* ground = CreatePrimitive(PrimitiveType::Plane, "Ground");
    ground->GetComponent<MeshRenderer>()->SetSharedMaterial(&groundMat);

    Material shared("Crate", Color(1, 1, 1, 1));
    SceneObject* crate = CreatePrimitive(PrimitiveType::Cube, "Crate");
    crate->transform()->SetPosition({2, 0.5f, 0});
    auto* crateRenderer = crate->GetComponent<MeshRenderer>();
    crateRenderer->SetSharedMaterial(&shared);
    crateRenderer->material()->SetMainColor(Color(0, 0, 1, 1));  // its own copy turns blue

    SceneObject* ball = world.CreateObject("Shadow caster");
    ball->transform()->SetPosition({-2, 0, 0});
    auto* shadow = ball->AddComponent<BlobShadow>();
    shadow->radius = 0.8f;
    shadow->strength = 0.8f;

    world.Tick(1.0f / 60.0f);
    const CapturedImage image = Capture();
    ASSERT_FALSE(image.rgba.empty());
    EXPECT_EQ(shared.color(), Color::white);

    auto at = [&](Vector3 p) {
        const Vector3 s = camera->WorldToScreenPoint(p);
        return image.At(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
    };
    // The crate's lit top: blue times (ambient from the sky + the light from above).
    const RGBA8 top = at({2, 1.0f, 0});
    EXPECT_LT(top.r, 30);
    EXPECT_GT(top.b, 200);
    // Ground is grey; under the blob shadow it is darker.
    const RGBA8 open = at({0, 0, 2});
    const RGBA8 shaded = at({-2, 0, 0});
    EXPECT_NEAR(open.r, open.g, 12);
    EXPECT_GT(open.r, 100);
    EXPECT_LT(shaded.r, open.r * 0.5);
    // Outside the view (above the horizon here) the camera's background shows.
    const RGBA8 sky = image.At(kWidth / 2, 0);
    EXPECT_LT(sky.r + sky.g + sky.b, 10);
}


// Per pixel: how many differ at all, and the largest difference in a channel.
struct PixelDifference {
    size_t pixels = 0;
    int largest = 0;
};
PixelDifference Compare(const CapturedImage& a, const CapturedImage& b) {
    PixelDifference d;
    for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4) {
        int most = 0;
        for (size_t c = 0; c < 3; ++c)
            most = std::max(most, std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])));
        d.pixels += most > 0;
        d.largest = std::max(d.largest, most);
    }
    return d;
}

// Standing scenery merged into static batches looks as it does drawn mesh by mesh (rounding aside:
// positions and normals placed on the CPU), with fewer draws; a moved object leaves its batch and
// is drawn where it is now, and turning merging off takes the batches apart.
TEST_F(GlesRenderTest, MergedStaticSceneryLooksAsItDoesDrawnMeshByMesh) {
    World world;
    RenderSystem::SetRenderer(renderer_.get());
    RenderSettings::Reset();
    RenderSystem& rs = RenderSystem::Of(world);
    rs.SetStaticMergeFrames(0);

    AddCamera(world, {0, 7, -7}, Vector3{0, 0, 0}, Color(0.1f, 0.1f, 0.2f, 1));
    AddSun(world, {50, -30, 0});

    Material ground("Ground", Color(0.45f, 0.6f, 0.35f, 1));
    Material wood("Wood", Color(0.8f, 0.55f, 0.3f, 1));
    Material paint("Paint", Color(0.2f, 0.45f, 0.95f, 1), ShaderKind::Unlit);
    Material checker("Checker");
    std::vector<RGBA8> texels;
    for (int i = 0; i < 16; ++i)
        texels.push_back(((i + i / 4) % 2) ? RGBA8{250, 240, 60, 255} : RGBA8{40, 40, 40, 255});
    checker.mainTexture = std::make_shared<Texture>(4, 4, texels);
    auto place = [&](PrimitiveType type, Vector3 at, Vector3 euler, Vector3 scale, Material* m) {
        SceneObject* o = CreatePrimitive(type);
        o->transform()->SetPosition(at);
        o->transform()->SetEulerAngles(euler);
        o->transform()->SetLocalScale(scale);
        o->GetComponent<MeshRenderer>()->SetSharedMaterial(m);
        return o;
    };
    place(PrimitiveType::Plane, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, &ground);
    SceneObject* crate = place(PrimitiveType::Cube, {-1.5f, 0.5f, 0}, {0, 35, 0}, {1, 1, 1}, &wood);
    place(PrimitiveType::Cube, {1.5f, 0.6f, 0.5f}, {10, -20, 5}, {1.6f, 1.2f, 0.8f}, &wood);
    place(PrimitiveType::Cylinder, {0, 0.75f, 2}, {0, 0, 0}, {-0.8f, 0.75f, 0.8f}, &wood);  // mirrored
    place(PrimitiveType::Sphere, {0, 0.5f, -1.5f}, {0, 0, 0}, {1, 1, 1}, &paint);
    place(PrimitiveType::Cube, {2.5f, 0.5f, -2}, {0, 0, 0}, {1, 1, 1}, &checker);

    world.Tick(1.0f / 60.0f);
    const CapturedImage apart = Capture();
    const uint64_t drawsApart = renderer_->lastFrameStats().draws;

    rs.SetStaticMergeFrames(2);
    for (int i = 0; i < 4; ++i)
        world.Tick(1.0f / 60.0f);
    const CapturedImage merged = Capture();
    EXPECT_EQ(rs.frame().views[0].batches.size(), 3u) << "lit, unlit and textured";
    EXPECT_EQ(renderer_->lastFrameStats().draws, 3u);
    EXPECT_GT(drawsApart, 3u);
    PixelDifference d = Compare(apart, merged);
    EXPECT_LE(d.largest, 1);
    EXPECT_LT(d.pixels, apart.rgba.size() / 4 / 100) << "at most 1% of the pixels a step apart";

    crate->transform()->SetPosition({-2.5f, 0.5f, 1});
    world.Tick(1.0f / 60.0f);
    const CapturedImage movedMerged = Capture();
    EXPECT_EQ(renderer_->lastFrameStats().draws, 4u) << "the crate on its own";
    rs.SetStaticMergeFrames(0);
    world.Tick(1.0f / 60.0f);
    EXPECT_TRUE(rs.frame().views[0].batches.empty());
    const CapturedImage movedApart = Capture();
    d = Compare(movedApart, movedMerged);
    EXPECT_LE(d.largest, 1);
    EXPECT_LT(d.pixels, apart.rgba.size() / 4 / 100);
    EXPECT_GT(Compare(apart, movedApart).pixels, 500u) << "the crate did move";
}


// Rows of lit spheres, capsules and cylinders going away from the camera: drawn through their
// levels they take fewer triangles and look as they do in full, but for pixels along their rims
// (a flipped or unlit level would change whole shapes).
TEST_F(GlesRenderTest, LevelsOfDetailLookAsTheFullMeshesDo) {
    World world;
    RenderSystem::SetRenderer(renderer_.get());
    RenderSettings::Reset();
    RenderSystem& rs = RenderSystem::Of(world);
    rs.SetStaticMergeFrames(0);
    AddCamera(world, {0, 4, -4}, Vector3{0, 0, 6}, Color(0, 0, 0, 1));
    AddSun(world, {50, -30, 0});
    Material paint("Paint", Color(0.9f, 0.6f, 0.3f, 1));
    const PrimitiveType kinds[] = {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder};
    for (int row = 0; row < 6; ++row)
        for (int k = 0; k < 3; ++k) {
            SceneObject* o = CreatePrimitive(kinds[k]);
            o->transform()->SetPosition({float(k - 1) * 1.6f, 0, float(row) * 3.0f});
            o->GetComponent<MeshRenderer>()->SetSharedMaterial(&paint);
        }

    rs.SetLevelErrorPixels(0.0f);
    world.Tick(1.0f / 60.0f);
    const CapturedImage full = Capture();
    const uint64_t fullTriangles = renderer_->lastFrameStats().triangles;
    rs.SetLevelErrorPixels(RenderSystem::kDefaultLevelErrorPixels);
    world.Tick(1.0f / 60.0f);
    const CapturedImage levels = Capture();
    EXPECT_LT(renderer_->lastFrameStats().triangles, fullTriangles * 3 / 4);

    size_t lit = 0, changed = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const RGBA8 a = full.At(x, y), b = levels.At(x, y);
            lit += a.r > 0 || a.g > 0 || a.b > 0;
            const int most = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            changed += most > 24;
        }
    ASSERT_GT(lit, size_t(kWidth * kHeight / 10));
    EXPECT_LT(changed, lit / 20) << changed << " of " << lit << " pixels changed";
}

// The frame is cleared once: by a camera that covers it with its background, or else by the frame's
// own colour, which shows wherever no camera clears.
TEST_F(GlesRenderTest, WhatNoCameraClearsShowsTheFramesOwnColour) {
    const RGBA8 none{20, 20, 26, 255}, sky{0, 255, 0, 255};
    const struct {
        const char* what;
        int x, width;
        bool clearColor;
        RGBA8 left, right;
    } cases[] = {
        {"whole frame", 0, kWidth, true, sky, sky},
        {"left half", 0, kWidth / 2, true, sky, none},
        {"right half", kWidth / 2, kWidth - kWidth / 2, true, none, sky},
        {"depth only", 0, kWidth, false, none, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RenderFrame frame;
        frame.width = kWidth;
        frame.height = kHeight;
        frame.clearWithoutCamera = Color::FromRGBA8(none);
        CameraView view;
        view.x = c.x;
        view.width = c.width;
        view.height = kHeight;
        view.clearColor = c.clearColor;
        view.background = Color::FromRGBA8(sky);
        view.projection = Matrix4x4::Perspective(60.0f, 1.0f, 0.3f, 100.0f);
        frame.views.push_back(view);
        // Last frame's pixels must not survive: paint the frame first.
        RenderFrame paint;
        paint.width = kWidth;
        paint.height = kHeight;
        paint.clearWithoutCamera = Color(1, 0, 0, 1);
        renderer_->Render(paint);
        renderer_->Render(frame);
        const CapturedImage image = Capture();
        ExpectColor(image, kWidth / 4, kHeight / 2, c.left, 1);
        ExpectColor(image, kWidth * 3 / 4, kHeight / 2, c.right, 1);
    }
}


// The renderer looks at GL's error state only now and then, since the look waits for the GPU; an
// error made between two looks is kept by GL and still reported, once.
TEST_F(GlesRenderTest, AGlErrorBetweenLooksIsReportedOnceWithinASecondOfFrames) {
    LogCapture log;
    RenderFrame frame;
    frame.width = kWidth;
    frame.height = kHeight;
    frame.frameNumber = 1;
    renderer_->Render(frame);
    ASSERT_EQ(log.Count(LogType::Error), 0u) << "a clean frame reported an error";
    glEnable(GLenum(0x7FFF));  // no such capability: GL_INVALID_ENUM until asked
    uint64_t reportedBy = 0;
    for (frame.frameNumber = 2; frame.frameNumber <= 200; ++frame.frameNumber) {
        renderer_->Render(frame);
        if (!reportedBy && log.Count(LogType::Error) > 0) reportedBy = frame.frameNumber;
        if (frame.frameNumber == 100) glEnable(GLenum(0x7FFF));  // a second one is not reported again
    }
    ASSERT_GT(reportedBy, 0u) << "the error was never reported";
    EXPECT_LE(reportedBy, 61u);
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_TRUE(log.Contains("GL error 1280")) << testing::PrintToString(log.All());
}


// Data sent last frame is not sent again: one mesh drawn opaque and transparent keeps a buffer per
// group, and an overlay that did not change keeps its vertices. What did change is sent and shows.
TEST_F(GlesRenderTest, UnchangedInstancesAndSpritesAreNotSentAgainButChangesShow) {
    auto box = Mesh::Box();
    Material red("Red", Color(1, 0, 0, 1), ShaderKind::Unlit);
    Material glass("Glass", Color(0, 0, 1, 0.5f), ShaderKind::Unlit);
    glass.transparent = true;
    RenderFrame frame;
    frame.width = kWidth;
    frame.height = kHeight;
    CameraView view = sy_test::MakeView(kWidth, kHeight, Color(0, 1, 0, 1));
    view.opaque.push_back({box.get(), 0, &red, nullptr, Matrix4x4::Translate({1, 0, 0}), red.color(), 5.0f});
    view.transparent.push_back({box.get(), 0, &glass, nullptr, Matrix4x4::Translate({-1, 0, 0}), glass.color(), 5.0f});
    frame.views.push_back(view);
    SpriteList overlay;
    AddShape(overlay, ShapeVertex(ShapeKind::RoundedRect, Color::white, 20, 10), 30, 220);
    frame.overlay = &overlay;

    renderer_->Render(frame);
    const uint64_t first = renderer_->lastFrameStats().glCalls;
    renderer_->Render(frame);
    const uint64_t again = renderer_->lastFrameStats().glCalls;
    EXPECT_LE(again + 4, first) << "two instance groups and the overlay's two buffers not sent again";
    const CapturedImage same = Capture();
    ExpectColor(same, 100, 120, {255, 0, 0, 255});
    ExpectColor(same, 60, 120, {0, 128, 127, 255}, 8);
    ExpectColor(same, 30, 20, {255, 255, 255, 255});

    frame.views[0].transparent[0].color = Color(1, 1, 0, 0.5f);
    overlay.Clear();
    AddShape(overlay, ShapeVertex(ShapeKind::RoundedRect, Color(1, 0, 1, 1), 20, 10), 30, 220);
    renderer_->Render(frame);
    EXPECT_GT(renderer_->lastFrameStats().glCalls, again);
    const CapturedImage changed = Capture();
    ExpectColor(changed, 100, 120, {255, 0, 0, 255});
    ExpectColor(changed, 60, 120, {128, 255, 0, 255}, 8);
    ExpectColor(changed, 30, 20, {255, 0, 255, 255});
    renderer_->Render(frame);
    EXPECT_EQ(renderer_->lastFrameStats().glCalls, again);
}


TEST_F(GlesRenderTest, TheLightRayBandMovesAcrossALitMeshWithItsOffset) {
    World world;
    RenderSystem::SetRenderer(renderer_.get());
    RenderSettings::Reset();
    Camera* camera = AddCamera(world, {0, 0, -4}, std::nullopt, Color(0, 0, 0, 1));
    AddSun(world, {30, 20, 0})->intensity = 0.6f;

    // A dark lit cube facing the camera: the band is the only bright thing on it.
    Material dark("Chest", Color(0.25f, 0.15f, 0.1f, 1));
    SceneObject* chest = CreatePrimitive(PrimitiveType::Cube, "Chest");
    chest->transform()->SetLocalScale({2, 2, 2});
    auto* renderer = chest->GetComponent<MeshRenderer>();
    renderer->SetSharedMaterial(&dark);

    // Points on the front face in the cube's own units; the band runs along x + y = offset / 100.
    auto brightness = [&](Vector2 local) {
        const CapturedImage image = Capture();
        const Vector3 s = camera->WorldToScreenPoint({local.x * 2, local.y * 2, -1.0f});
        const RGBA8 c = image.At(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
        return c.r + c.g + c.b;
    };
    const Vector2 lowerLeft{-0.3f, -0.3f}, centre{0, 0}, upperRight{0.3f, 0.3f};

    world.Tick(1.0f / 60.0f);
    const int plain = brightness(centre);
    EXPECT_NEAR(brightness(lowerLeft), plain, 12) << "no band without the property";
    EXPECT_LT(plain, 300);

    const struct {
        float offset;
        Vector2 lit, unlit;
    } cases[] = {{-60, lowerLeft, upperRight}, {0, centre, lowerLeft}, {60, upperRight, centre}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        renderer->material()->SetFloat(Material::kLightRayOffset, c.offset);
        world.Tick(1.0f / 60.0f);
        EXPECT_GT(brightness(c.lit), plain + 250) << "the band lies here";
        EXPECT_NEAR(brightness(c.unlit), plain, 12) << "and not here";
    }
    EXPECT_FALSE(dark.HasFloat(Material::kLightRayOffset)) << "the renderer's own copy carries it";
}

}  // namespace
}  // namespace engine
