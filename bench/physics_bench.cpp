// Cost of one physics step in a yard of 200 colliders with 10 moving bodies, and of navigation path
// queries on a yard-sized mesh. Prints microseconds per step and per query, and the step's share of a
// 60 Hz frame (the goal is under 2%).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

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
// Side length; the yard is centred on the origin, so positions run from -20 to 20.
constexpr float kYard = 40.0f;
constexpr float kStep = 0.02f;

// A 40 x 40 yard: walls round it, storages, pads, items and slots as boxes, balls and triggers, with
// ten capsule bodies walking about.
struct Yard {
    engine::World world;
    // Not owned: the objects belong to world, and the pointers hold only as long as it does.
    std::vector<engine::Rigidbody*> bodies;
    unsigned seed = 12345;

    // A linear congruential generator that relies on unsigned wrap-around. The top 24 bits, as
    // many as a float holds exactly, are scaled to a fraction from 0 up to 1: if they are 2^23,
    // Next(0, 90) gives 45. The fixed seed gives the same yard in each run, and an extra call
    // shifts all later placements, so timings before and after are no longer of the same yard.
    float Next(float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * float(seed >> 8) / float(1u << 24);
    }

    Yard() {
        for (int i = 0; i < kStatic; ++i) {
            engine::SceneObject* o = world.CreateObject("static");
            o->transform()->SetPosition({Next(-kYard / 2, kYard / 2), 0.5f, Next(-kYard / 2, kYard / 2)});
            o->transform()->SetEulerAngles({0, Next(0, 90), 0});
            // The shape follows i % 3 and the trigger flag i % 2, so the pattern repeats every six
            // objects: 60 of each shape, 30 of them triggers.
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
            if (i % 2 == 0) o->GetComponent<engine::Collider>()->isTrigger = true;
        }
        for (int i = 0; i < kBodies; ++i) {
            engine::SceneObject* o = world.CreateObject("body");
            o->transform()->SetPosition({Next(-kYard / 2, kYard / 2), 1, Next(-kYard / 2, kYard / 2)});
            engine::CapsuleCollider* c = o->AddComponent<engine::CapsuleCollider>();
            c->radius = 0.4f;
            c->height = 1.8f;
            // The second collider of each body, a trigger wider than the 0.4 capsule, so it
            // overlaps things the capsule does not touch.
            engine::SphereCollider* reach = o->AddComponent<engine::SphereCollider>();
            reach->isTrigger = true;
            reach->radius = 1.0f;
            bodies.push_back(o->AddComponent<engine::Rigidbody>());
        }
        // One frame passes before any timing, which keeps first-frame work out of the measured
        // steps.
        world.Tick(1.0f / 60);
    }

    // Sends the bodies round the centre: at (10, 10) in x and z the velocity is (-4, 4), and past
    // x = 0 it turns to (-4, -4). Left undisturbed, a body keeps |x| + |z| about constant, so it
    // goes on circling however many iterations are run. Setting y to 0 also drops any falling
    // speed.
    void Steer() {
        for (engine::Rigidbody* b : bodies) {
            const engine::Vector3 p = b->transform()->position();
            b->velocity = engine::Vector3(p.z > 0 ? -4.0f : 4.0f, 0, p.x > 0 ? 4.0f : -4.0f);
        }
    }
};

// The yard is built once, outside the timed loop, and the steps carry on from each other. Step is
// called directly rather than through the world's Tick, so only steering and physics are timed.
// The contacts counter shows the state after the last step.
void BM_PhysicsStep(benchmark::State& state) {
    Yard yard;
    auto& physics = engine::internal::PhysicsWorld::Instance();
    for (auto _ : state) {
        yard.Steer();
        physics.Step(kStep);
    }
    state.counters["contacts"] = double(physics.contactCount());
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// The game-sized yard: 40 x 40 ground with ten storage buildings as obstacles.
struct NavYard {
    engine::World world;
    NavYard() {
        engine::NavMeshGeometry g;
        // Boxes are given by centre and half size: the ground is 40 x 40 with its top at y = 0,
        // and the buildings stand on it, 4 x 5 and 3 high.
        g.AddBox({0, -0.5f, 0}, {kYard / 2, 0.5f, kYard / 2}, engine::Quaternion::identity, true);
        for (int i = 0; i < 10; ++i) {
            // Two rows of five: x runs from -15 to 15 in steps of 7.5, at z = -6 for the first
            // five and 6 for the rest. i = 7 lands at (0, 6).
            const float x = -15.0f + float(i % 5) * 7.5f, z = i < 5 ? -6.0f : 6.0f;
            g.AddBox({x, 1.5f, z}, {2.0f, 1.5f, 2.5f}, engine::Quaternion::identity, false);
        }
        if (!engine::NavMesh::Build({}, g)) std::fprintf(stderr, "navigation mesh did not build\n");
    }
};

void BM_NavPathQuery(benchmark::State& state) {
    NavYard yard;
    // Tied to the millisecond unit below: milliseconds per 1000 queries equal microseconds per
    // query, which is how main prints the figure. Another count would need a conversion there.
    constexpr int kQueries = 1000;
    std::vector<std::pair<engine::Vector3, engine::Vector3>> ends;
    unsigned seed = 777;
    auto next = [&](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * float(seed >> 8) / float(1u << 24);
    };
    // The ends are drawn before timing starts and stay a unit inside the ground's edge at 20.
    for (int i = 0; i < kQueries; ++i)
        ends.push_back({{next(-19, 19), 0, next(-19, 19)}, {next(-19, 19), 0, next(-19, 19)}});
    engine::NavMeshPath path;
    size_t corners = 0;
    for (auto _ : state) {
        for (const auto& [from, to] : ends) {
            engine::NavMesh::CalculatePath(from, to, path);
            corners += path.corners.size();
        }
    }
    // Keeps the sum of corners in use, so the compiler cannot drop it as dead.
    benchmark::DoNotOptimize(corners);
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_NavPathQuery)->Unit(benchmark::kMillisecond);

// Picks the two times out of the results and then prints the usual table through the base class.
// Runs are matched by parts of the benchmark function names, so renaming those functions must be
// followed here. With several matching runs the last one counts; with none, as under a filter, the
// figure stays 0.
class FigureReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // In each run's unit: microseconds per step, milliseconds per thousand queries.
            if (r.benchmark_name().find("PhysicsStep") != std::string::npos) step = r.GetAdjustedRealTime();
            if (r.benchmark_name().find("NavPathQuery") != std::string::npos) query = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double step = 0, query = 0;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The step time is already in microseconds, from the unit set on the benchmark: 250 us would
    // print as 1.50% of a frame.
    std::printf("physics step, %d colliders + %d bodies: %.1f us per step (%.2f%% of a 16.7 ms frame)\n",
                kStatic + 2 * kBodies, kBodies, reporter.step, reporter.step / 16667.0 * 100.0);
    std::printf("navigation path query, 40 x 40 yard: %.2f us per query\n", reporter.query);
    benchmark::Shutdown();
    return 0;
}
