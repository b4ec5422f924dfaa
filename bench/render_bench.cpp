// CPU time per frame of a scene of 300 meshes and 50 UI elements at 1080x1920, split into the
// update (game logic, UI layout, gathering the draw lists) and the render submission (the GL ES
// renderer turning the frame into GL calls). The full frame with the buffer swap shows what the
// software rasteriser adds; the standing submission is the same scene once its meshes have merged
// into static batches. Run under Xvfb or with SDL_VIDEODRIVER=offscreen; without either only
// the update is measured. LP_NUM_THREADS=2 shows what a two-core phone-class machine sees.
// SY_RENDER_BENCH_PNG=FILE saves the submitted frame as a picture.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/gles/gles_renderer.h"
#include "engine/backends/sdl/window.h"
#include "engine/core/time.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace {

using namespace engine;

// The 300 meshes fill 15 rows of 20, and the 40 images and 10 texts together fill 10 rows of 5, so
// changing a count also changes how far its grid reaches.
constexpr int kMeshes = 300;
constexpr int kImages = 40;
constexpr int kTexts = 10;

// Changes its object's rotation on every tick, scaled by the frame's delta time, so the meshes are
// never static while the update is measured.
class Spinner : public Component {
public:
    float speed = 30.0f;

protected:
    void Update() override { transform()->Rotate({0, speed * Time::deltaTime(), 0}); }
};

struct BenchScene {
    World world;
    std::vector<std::unique_ptr<Material>> materials;

    // Spinning meshes never merge; standing ones merge into static batches after a few frames.
    explicit BenchScene(bool spinning = true) {
        Screen::SetSize(1080, 1920);
        SceneObject* cam = world.CreateObject("Camera");
        cam->transform()->SetPosition({0, 18, -16});
        cam->transform()->LookAt({0, 0, 2});
        cam->AddComponent<Camera>();
        SceneObject* sun = world.CreateObject("Sun");
        sun->transform()->SetEulerAngles({50, -30, 0});
        sun->AddComponent<Light>();

        for (int i = 0; i < 8; ++i) {
            materials.push_back(std::make_unique<Material>("M" + std::to_string(i),
                                                           Color(0.3f + 0.08f * i, 0.5f, 0.9f - 0.08f * i)));
        }
        materials[7]->transparent = true;
        materials[7]->SetMainColor(Color(1, 1, 1, 0.5f));
        const PrimitiveType kinds[] = {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Capsule,
                                       PrimitiveType::Cylinder};
        for (int i = 0; i < kMeshes; ++i) {
            SceneObject* o = CreatePrimitive(kinds[i % 4], "Mesh");
            o->transform()->SetPosition({float(i % 20) * 1.5f - 14.0f, 0.5f, float(i / 20) * 1.5f - 8.0f});
            o->transform()->SetLocalScale({0.8f, 0.8f, 0.8f});
            o->GetComponent<MeshRenderer>()->SetSharedMaterial(materials[static_cast<size_t>(i % 8)].get());
            if (spinning) o->AddComponent<Spinner>()->speed = float(10 + i % 50);
            if (i % 10 == 0) o->AddComponent<BlobShadow>();
        }

        SceneObject* canvasObject = world.CreateObject("Canvas");
        canvasObject->AddComponent<Canvas>();
        for (int i = 0; i < kImages + kTexts; ++i) {
            SceneObject* o = world.CreateObject("UI", canvasObject->transform());
            auto* rt = o->AddComponent<RectTransform>();
            rt->SetAnchors({0, 0}, {0, 0});
            rt->SetSizeDelta({180, 80});
            rt->SetAnchoredPosition({100.0f + float(i % 5) * 200.0f, 100.0f + float(i / 5) * 170.0f});
            if (i < kImages) {
                auto* img = o->AddComponent<Image>();
                img->shape = i % 3 == 0 ? Image::Shape::Ring : Image::Shape::RoundedRect;
                img->cornerRadius = 16;
                img->color = Color(1, 1, 1, 0.8f);
            } else {
                auto* text = o->AddComponent<Text>();
                text->SetText("Score " + std::to_string(i * 125));
                text->fontSize = 36;
            }
        }
        world.Tick(1.0f / 60.0f);  // first-frame handlers
    }
};

// Members are destroyed in reverse order, so the renderer goes before the window it was created
// after. Keep that order when adding fields.
struct Gpu {
    std::unique_ptr<Window> window;
    std::unique_ptr<GlesRenderer> renderer;
    std::string error;
};

// Opens the window and renderer on the first call and keeps the outcome for the whole run, a
// failure included. A missing window also leaves the renderer null, so callers need to test only
// the renderer, and error holds the text for their skip message.
Gpu& SharedGpu() {
    static Gpu gpu = [] {
        Gpu g;
        WindowSettings s;
        s.width = 1080;
        s.height = 1920;
        s.hidden = true;
        s.resizable = false;
        g.window = Window::Open(s, g.error);
        if (g.window) g.renderer = GlesRenderer::Create(g.error);
        if (!g.renderer)
            std::fprintf(stderr, "render_bench: no GL (%s); only the update is measured\n", g.error.c_str());
        return g;
    }();
    return gpu;
}

void BM_Update(benchmark::State& state) {
    BenchScene scene;
    NullRenderer null;
    // The null renderer stands in for the GL one, so a tick carries no GL submission. It is a
    // local object, so it must be unset again before this function returns.
    RenderSystem::SetRenderer(&null);
    for (auto _ : state)
        scene.world.Tick(1.0f / 60.0f);
    RenderSystem::SetRenderer(nullptr);
    const RenderFrame& f = RenderSystem::Of(scene.world).frame();
    state.counters["meshDraws"] =
        double(f.views.empty() ? 0 : f.views[0].opaque.size() + f.views[0].transparent.size());
    // A quad is two triangles, hence six indices: 300 indices count as 50 quads. Without an
    // overlay the counter is 0.
    state.counters["uiQuads"] = double(f.overlay ? f.overlay->indices.size() / 6 : 0);
}

// Builds the frame without ticking the world, so component updates stay out of the figure. Set
// against BM_Update, it shows how much of the update is gathering.
void BM_GatherOnly(benchmark::State& state) {
    BenchScene scene;
    RenderSystem& rs = RenderSystem::Of(scene.world);
    for (auto _ : state)
        benchmark::DoNotOptimize(&rs.BuildFrame());
}

// The renderer's calls for one frame, drawn again and again; `standing` lets the scene settle first,
// so that its meshes draw from static batches.
void RenderSubmission(benchmark::State& state, bool standing) {
    Gpu& gpu = SharedGpu();
    if (!gpu.renderer) {
        state.SkipWithError(("no GL: " + gpu.error).c_str());
        return;
    }
    BenchScene scene(!standing);
    RenderSystem& rs = RenderSystem::Of(scene.world);
    if (standing) {
        NullRenderer null;
        const RenderSystem::RendererScope gathering(&null);
        for (int i = 0; i < StaticScenery::kDefaultSettleFrames + 2; ++i)
            scene.world.Tick(1.0f / 60.0f);
    }
    const RenderFrame& frame = rs.BuildFrame();
    // SY_RENDER_BENCH_PNG=FILE.png keeps a picture of the frame measured (the standing one as
    // FILE-standing.png), to compare builds by eye or per pixel.
    const char* png = std::getenv("SY_RENDER_BENCH_PNG");
    gpu.renderer->SetCaptureFrames(png != nullptr);
    gpu.renderer->Render(frame);  // uploads meshes and textures once
    if (png) {
        gpu.renderer->SetCaptureFrames(false);
        CapturedImage image;
        std::string error;
        std::string path = png;
        if (standing) path.insert(path.size() >= 4 && path.ends_with(".png") ? path.size() - 4 : path.size(), "-standing");
        if (!gpu.renderer->Capture(image) || !WritePng(path, image, error))
            std::fprintf(stderr, "render_bench: no picture: %s\n", error.c_str());
    }
    gpu.window->Swap();
    gpu.renderer->SetTiming(true);
    int n = 0;
    double own = 0.0, driver = 0.0;
    for (auto _ : state) {
        gpu.renderer->Render(frame);
        const GlesRenderer::Stats timed = gpu.renderer->lastFrameStats();
        own += timed.renderSeconds - timed.glSeconds;
        driver += timed.glSeconds;
        // Swap now and then so queued work does not pile up inside the driver.
        if (++n % 8 == 0) {
            state.PauseTiming();
            gpu.window->Swap();
            state.ResumeTiming();
        }
    }
    gpu.renderer->SetTiming(false);
    const GlesRenderer::Stats stats = gpu.renderer->lastFrameStats();
    // Per frame: the renderer's own code, and the time inside GL calls (with llvmpipe that holds
    // the vertex shading of the draws).
    state.counters["ownUs"] = benchmark::Counter(own * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["glUs"] = benchmark::Counter(driver * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["glCalls"] = double(stats.glCalls);
    state.counters["draws"] = double(stats.draws);
    state.counters["triangles"] = double(stats.triangles);
}


void BM_RenderSubmission(benchmark::State& state) {
    RenderSubmission(state, false);
}
void BM_RenderSubmissionStanding(benchmark::State& state) {
    RenderSubmission(state, true);
}

// With the GL renderer installed, the tick also draws, and the swap is inside the timed region.
// This is the one benchmark here that times the swap.
void BM_FullFrameWithSwap(benchmark::State& state) {
    Gpu& gpu = SharedGpu();
    if (!gpu.renderer) {
        state.SkipWithError(("no GL: " + gpu.error).c_str());
        return;
    }
    BenchScene scene;
    RenderSystem::SetRenderer(gpu.renderer.get());
    for (auto _ : state) {
        scene.world.Tick(1.0f / 60.0f);
        gpu.window->Swap();
    }
    RenderSystem::SetRenderer(nullptr);
}

BENCHMARK(BM_Update)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GatherOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderSubmission)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderSubmissionStanding)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullFrameWithSwap)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
