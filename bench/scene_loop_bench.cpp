// Per-frame cost of the scene loop with many trivially working components, against a plain loop of
// virtual calls over the same number of objects. Prints both and their ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/scene/world.h"

namespace {

constexpr int kComponents = 10000;

volatile float g_sink = 0;

class Spinner : public engine::Component {
public:
    float angle = 0;
    virtual void Work() { angle += 0.5f; }  // the same work, reached without the engine

protected:
    void Update() override { angle += 0.5f; }
};

// A hundred objects of a hundred components each, like a busy scene.
struct Scene {
    engine::World world;
    std::vector<Spinner*> spinners;
    Scene() {
        for (int o = 0; o < kComponents / 100; ++o) {
            engine::SceneObject* object = world.CreateObject("o");
            for (int c = 0; c < 100; ++c)
                spinners.push_back(object->AddComponent<Spinner>());
        }
        world.Tick(1.0f / 60);  // first-frame handlers
    }
};

void BM_SceneLoop(benchmark::State& state) {
    Scene scene;
    for (auto _ : state)
        scene.world.Tick(1.0f / 60);
    g_sink = scene.spinners[0]->angle;
    state.SetItemsProcessed(state.iterations() * kComponents);
}

// The floor: one virtual call per component over the very same objects.
void BM_PlainVirtualLoop(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        for (Spinner* s : scene.spinners)
            s->Work();
        benchmark::ClobberMemory();
    }
    g_sink = scene.spinners[0]->angle;
    state.SetItemsProcessed(state.iterations() * kComponents);
}

BENCHMARK(BM_SceneLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainVirtualLoop)->Unit(benchmark::kMicrosecond);

// Collects the two timings so the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const double perIter = r.GetAdjustedRealTime();
            if (r.benchmark_name().find("SceneLoop") != std::string::npos) scene = perIter;
            if (r.benchmark_name().find("PlainVirtual") != std::string::npos) plain = perIter;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double scene = 0, plain = 0;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.plain > 0)
        std::printf(
            "scene loop / plain virtual loop, %d components: %.2f us vs %.2f us per frame, ratio %.2fx (goal "
            "<= 2x)\n",
            kComponents, reporter.scene, reporter.plain, reporter.scene / reporter.plain);
    benchmark::Shutdown();
    return 0;
}
