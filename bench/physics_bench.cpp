// Cost of one physics step in a yard of 200 colliders with 10 moving bodies, and of navigation path
// queries on a yard-sized mesh, beside the same queries made on the Detour mesh directly. Prints
// microseconds per step and per query, and the step's share of a 60 Hz frame (the goal is under 2%).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/core/random.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/internal/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/world.h"

namespace {

constexpr int kStatic = 180;  // plus two colliders per body: 200
constexpr int kBodies = 10;
constexpr float kYard = 40.0f;
// Simulated seconds per step, 50 steps to a second. It is not the 16.7 ms frame that the printed
// share is measured against.
constexpr float kStep = 0.02f;

// A 40 x 40 yard: walls round it, storages, pads, items and slots as boxes, balls and triggers, with
// ten capsule bodies walking about.
struct Yard {
    engine::World world;
    std::vector<engine::Rigidbody*> bodies;
    // Fixed, so each Yard gets the same layout and runs can be compared. An added or removed call
    // to Next shifts everything placed after it.
    unsigned seed = 12345;

    // The multiplication wraps at 32 bits, as unsigned arithmetic may. The upper 24 bits, which a
    // float holds exactly, become a fraction from 0 to just under 1: for Next(-20, 20), seed >> 8
    // equal to 2^23 is one half and gives 0.
    float Next(float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * float(seed >> 8) / float(1u << 24);
    }

    Yard() {
        for (int i = 0; i < kStatic; ++i) {
            engine::SceneObject* o = world.CreateObject("static");
            // A braced list is evaluated left to right, so x takes its draw before z with any
            // compiler. Plain function arguments would not promise that.
            o->transform()->SetPosition({Next(-kYard / 2, kYard / 2), 0.5f, Next(-kYard / 2, kYard / 2)});
            o->transform()->SetEulerAngles({0, Next(0, 90), 0});
            // 180 objects make 60 of each shape.
            switch (i % 3) {
                case 0:
                    o->AddComponent<engine::BoxCollider>()->size = {Next(0.5f, 3), 1, Next(0.5f, 3)};
                    break;
                case 1:
                    o->AddComponent<engine::SphereCollider>()->radius = Next(0.2f, 0.8f);
                    break;
                default:
                    o->AddComponent<engine::CapsuleCollider>()->radius = Next(0.2f, 0.5f);
                    break;
            }
            // Every second object is a trigger. As the shapes go round in threes, that makes 30
            // triggers and 30 solid colliders of each shape.
            if (i % 2 == 0) o->GetComponent<engine::Collider>()->isTrigger = true;
        }
        // Each body carries a solid capsule and a wider trigger ball around it, the two colliders
        // that bring the total to 200.
        for (int i = 0; i < kBodies; ++i) {
            engine::SceneObject* o = world.CreateObject("body");
            o->transform()->SetPosition({Next(-kYard / 2, kYard / 2), 1, Next(-kYard / 2, kYard / 2)});
            engine::CapsuleCollider* c = o->AddComponent<engine::CapsuleCollider>();
            c->radius = 0.4f;
            c->height = 1.8f;
            engine::SphereCollider* reach = o->AddComponent<engine::SphereCollider>();
            reach->isTrigger = true;
            reach->radius = 1.0f;
            bodies.push_back(o->AddComponent<engine::Rigidbody>());
        }
        // One tick in the constructor keeps the work of the world's first frame out of the timed
        // loop.
        world.Tick(1.0f / 60);
    }

    // Drives the bodies round the centre so that they keep meeting colliders. From (5, 5) in x and
    // z the velocity is (-4, 4), which leads to (0, 10); there x stops being positive and z turns
    // to -4, and so on through the four quadrants. The vertical speed is reset to 0 on each call.
    void Steer() {
        for (engine::Rigidbody* b : bodies) {
            const engine::Vector3 p = b->transform()->position();
            b->velocity = engine::Vector3(p.z > 0 ? -4.0f : 4.0f, 0, p.x > 0 ? 4.0f : -4.0f);
        }
    }
};

// The yard is built once, outside the timed loop. Steer is timed along with the step, but it is
// only a short loop over ten bodies.
void BM_PhysicsStep(benchmark::State& state) {
    Yard yard;
    auto& physics = engine::internal::PhysicsWorld::Instance();
    for (auto _ : state) {
        yard.Steer();
        physics.Step(kStep);
    }
    // The count left by the last step, not an average over the run.
    state.counters["contacts"] = double(physics.contactCount());
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// The game-sized yard: 40 x 40 ground with ten storage buildings as obstacles.
struct NavYard {
    engine::World world;
    NavYard() {
        engine::NavMeshGeometry g;
        // The arguments are a centre and half sizes: the ground reaches 20 each way and its top
        // lies at y = 0, where the storages stand.
        g.AddBox({0, -0.5f, 0}, {kYard / 2, 0.5f, kYard / 2}, engine::Quaternion::identity, true);
        for (int i = 0; i < 10; ++i) {
            // Two rows of five: x runs over -15, -7.5, 0, 7.5 and 15, with z at -6 and then 6.
            // Storages 4 wide leave gaps of 3.5 between neighbours, so paths can pass through a
            // row.
            const float x = -15.0f + float(i % 5) * 7.5f, z = i < 5 ? -6.0f : 6.0f;
            g.AddBox({x, 1.5f, z}, {2.0f, 1.5f, 2.5f}, engine::Quaternion::identity, false);
        }
        if (!engine::NavMesh::Build({}, g)) std::fprintf(stderr, "navigation mesh did not build\n");
    }
};

// With a thousand queries per iteration, milliseconds per iteration equal microseconds per query.
// main prints the figures on that basis, so another count needs a conversion there.
constexpr int kQueries = 1000;

// The same thousand pairs of ends for both ways of querying.
std::vector<std::pair<engine::Vector3, engine::Vector3>> QueryEnds() {
    // Ends are drawn from -19 to 19, one unit inside the ground's edge. Nothing keeps an end out
    // of a storage.
    std::vector<std::pair<engine::Vector3, engine::Vector3>> ends;
    unsigned seed = 777;
    auto next = [&](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * float(seed >> 8) / float(1u << 24);
    };
    for (int i = 0; i < kQueries; ++i)
        ends.push_back({{next(-19, 19), 0, next(-19, 19)}, {next(-19, 19), 0, next(-19, 19)}});
    return ends;
}

void BM_NavPathQuery(benchmark::State& state) {
    NavYard yard;
    const std::vector<std::pair<engine::Vector3, engine::Vector3>> ends = QueryEnds();
    // One path object serves all queries, so its storage can be reused between them.
    engine::NavMeshPath path;
    size_t corners = 0;
    for (auto _ : state) {
        for (const auto& [from, to] : ends) {
            engine::NavMesh::CalculatePath(from, to, path);
            corners += path.corners.size();
        }
    }
    // Using the sum keeps the compiler from dropping the queries as work without a result.
    benchmark::DoNotOptimize(corners);
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_NavPathQuery)->Unit(benchmark::kMillisecond);

// The peer: the same queries made straight on the same Detour mesh, the way Detour's own samples
// make them (nearest polygons, the polygon path, the straight path, into fixed arrays).
void BM_NavPathQueryDetour(benchmark::State& state) {
    NavYard yard;
    const std::vector<std::pair<engine::Vector3, engine::Vector3>> ends = QueryEnds();
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    // The checks run left to right, so init is called only with a mesh and a query present.
    // Freeing a null query is allowed in Detour.
    if (!engine::internal::DetourMesh() || !query || dtStatusFailed(query->init(engine::internal::DetourMesh(), 4096))) {
        dtFreeNavMeshQuery(query);
        state.SkipWithError("no Detour mesh");
        return;
    }
    const dtQueryFilter filter;
    // How far from an end a polygon may lie, as half sizes: 1 sideways and 2 up or down.
    const float extent[3] = {1.0f, 2.0f, 1.0f};
    constexpr int kMax = 512;
    dtPolyRef polys[kMax];
    float straight[kMax * 3];
    size_t corners = 0;
    for (auto _ : state) {
        for (const auto& [from, to] : ends) {
            const float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
            float sp[3], ep[3];
            dtPolyRef startRef = 0, endRef = 0;
            query->findNearestPoly(a, extent, &filter, &startRef, sp);
            query->findNearestPoly(b, extent, &filter, &endRef, ep);
            // A zero reference means that no polygon lies near that end, so there is no path to
            // ask for.
            if (!startRef || !endRef) continue;
            int polyCount = 0, cornerCount = 0;
            query->findPath(startRef, endRef, sp, ep, &filter, polys, &polyCount, kMax);
            if (polyCount == 0) continue;
            // The corners fill three floats each, hence the kMax * 3 array; flags and polygon
            // references are not wanted and passed as null.
            query->findStraightPath(sp, ep, polys, polyCount, straight, nullptr, nullptr, &cornerCount, kMax);
            corners += static_cast<size_t>(cornerCount);
        }
    }
    benchmark::DoNotOptimize(corners);
    dtFreeNavMeshQuery(query);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ends.size()));
}
BENCHMARK(BM_NavPathQueryDetour)->Unit(benchmark::kMillisecond);

// Picks the three figures out of the results as they are reported, then lets the base class print
// its usual table. main reads the fields after the run.
class FigureReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // In each run's unit: microseconds per step, milliseconds per thousand queries.
            if (r.benchmark_name().find("PhysicsStep") != std::string::npos) step = r.GetAdjustedRealTime();
            // Compared whole, because this name is also the beginning of the Detour benchmark's
            // name and a search would match both.
            if (r.benchmark_name() == "BM_NavPathQuery") query = r.GetAdjustedRealTime();
            if (r.benchmark_name() == "BM_NavPathQueryDetour") detour = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // A figure stays 0 when its benchmark was filtered out on the command line.
    double step = 0, query = 0, detour = 0;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The step is in microseconds and a 60 Hz frame has 16667 of them, so 100 us prints as 0.60%.
    std::printf("physics step, %d colliders + %d bodies: %.1f us per step (%.2f%% of a 16.7 ms frame)\n",
                kStatic + 2 * kBodies, kBodies, reporter.step, reporter.step / 16667.0 * 100.0);
    // The ratio falls back to 0 when there is no Detour time to divide by.
    std::printf("navigation path query, 40 x 40 yard: %.2f us per query; Detour alone %.2f us (ratio %.2fx)\n",
                reporter.query, reporter.detour, reporter.detour > 0 ? reporter.query / reporter.detour : 0.0);
    benchmark::Shutdown();
    return 0;
}
