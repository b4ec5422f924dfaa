/*
 * Bakes navigation meshes from boxes and checks what agents do on them. The fixture fills a World
 * with walkable and blocking sources and a surface; a test then adds an agent, gives it a
 * destination and ticks frames until the path is used up. The mesh is queried through static
 * NavMesh calls, not through the World, so sources, surface and agents meet there. The last tests
 * leave the fixture aside: they hand geometry straight to NavMesh::Build, load a scene from JSON,
 * or read component fields by reflection.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/data/reflection.h"
#include "engine/data/reflection_json.h"
#include "engine/data/scene_loader.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_source.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

constexpr float kDt = 1.0f / 60;

// A 20 x 20 yard (top at y 0) with a wall across the middle, from z -6 to 6.
class NavTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No build call follows. The tests count on the mesh being there once this scope closes at
        // the end of SetUp, so sources and surface have to be created while it is open.
        World::ConstructionScope scope(world);
        Source("ground", {0, -0.5f, 0}, {20, 1, 20}, NavMeshSource::Area::Walkable);
        // The size is the full extent, centred on the position: x -0.5 to 0.5, y 0 to 2, z -6 to
        // 6. The path tests repeat these bounds as plain numbers, so change them together.
        Source("wall", {0, 1, 0}, {1, 2, 12}, NavMeshSource::Area::NotWalkable);
        surface = world.CreateObject("surface")->AddComponent<NavMeshSurface>();
    }
    void Source(const char* name, Vector3 position, Vector3 size, NavMeshSource::Area area) {
        SceneObject* o = world.CreateObject(name);
        o->transform()->SetPosition(position);
        NavMeshSource* s = o->AddComponent<NavMeshSource>();
        s->size = size;
        s->area = area;
    }
    NavMeshAgent* Agent(Vector3 at) {
        SceneObject* o = world.CreateObject("agent");
        o->transform()->SetPosition(at);
        return o->AddComponent<NavMeshAgent>();
    }
    // Frames until the agent has no path, at most `limit`.
    int Walk(NavMeshAgent* agent, int limit = 2000) {
        int frames = 0;
        // Reaching the limit ends the loop just as arriving does, so a test that cares must check
        // hasPath or the position afterwards. 2000 frames are about 33 seconds of game time.
        while (agent->hasPath() && frames < limit) {
            world.Tick(kDt);
            ++frames;
        }
        return frames;
    }
    // Measures from the given start through the corners in order. A list that begins with the
    // start itself adds zero for it, so both forms give the same length.
    static float PathLength(const std::vector<Vector3>& corners, Vector3 from) {
        float total = 0;
        for (const Vector3& c : corners) {
            total += Vector3::Distance(from, c);
            from = c;
        }
        return total;
    }

    World world;
    NavMeshSurface* surface = nullptr;
};

TEST_F(NavTest, TheSceneBuildsItsMeshAsItLoads) {
    EXPECT_TRUE(NavMesh::IsBuilt());
    EXPECT_GT(NavMesh::polygonCount(), 0);
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({-5, 0, 0}, hit, 0.5f));
    EXPECT_NEAR(hit.position.x, -5.0f, 1e-4f);
    EXPECT_LE(hit.position.y - 0.0f, 0.2f) << "the mesh floats at most a cell or two above the ground";
    // The wall's faces are 0.5 from this point and the mesh keeps an agent's radius away from
    // them, so a reach of 0.5 finds nothing.
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.5f)) << "the wall's footprint has no mesh";
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 30}, hit, 1.0f)) << "nothing near, beyond the yard";
}

TEST_F(NavTest, APathGoesAroundTheObstacle) {
    NavMeshAgent* agent = Agent({-5, 0, 0});
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    const auto& corners = agent->pathCorners();
    ASSERT_GE(corners.size(), 2u);
    bool aroundTheEnd = false;
    for (const Vector3& c : corners)
        aroundTheEnd = aroundTheEnd || std::fabs(c.z) >= 6.0f;
    EXPECT_TRUE(aroundTheEnd) << "a corner passes an end of the wall";
    const float length = PathLength(corners, {-5, 0, 0});
    // By way of the wall's end at x 0, z 6, the two straight legs measure sqrt(25 + 36) = 7.81
    // each, 15.62 together. A wall with thickness can only make the path longer, so this is a
    // lower bound.
    EXPECT_GT(length, 2 * std::sqrt(25.0f + 36.0f) - 0.01f);
    EXPECT_NEAR(agent->remainingDistance(), length, 1e-3f);

    // Frame by frame, never through the wall.
    int frames = 0;
    // Checks inside the loop are ASSERTs, so the first bad frame ends the test instead of
    // repeating the failure for the rest of the walk.
    while (agent->hasPath() && frames < 2000) {
        world.Tick(kDt);
        ++frames;
        const Vector3 p = agent->transform()->position();
        ASSERT_FALSE(std::fabs(p.x) < 0.5f && std::fabs(p.z) < 6.0f) << "inside the wall at frame " << frames;
        ASSERT_LE(agent->velocity().magnitude(), agent->speed + 1e-3f);
    }
    // Dividing length by top speed ignores the time spent speeding up; the half second of
    // tolerance leaves room for that.
    EXPECT_NEAR(float(frames) * kDt, length / agent->speed, 0.5f) << "walks at its speed";
}

TEST_F(NavTest, StoppingDistanceZeroArrivesExactly) {
    NavMeshAgent* agent = Agent({-5, 0, -3});
    // The straight line from the agent crosses x 0 at about z -0.43, inside the wall, so exact
    // arrival is tested after a path with a bend.
    const Vector3 target(7.25f, 0, 3.3f);
    ASSERT_TRUE(agent->SetDestination(target));
    EXPECT_EQ(agent->destination(), target) << "a destination on the mesh stays where it is";
    Walk(agent);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_LT((agent->transform()->position() - target).sqrMagnitude(), Vector3::kEqualSqrDistance);
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    // The path is gone in the frame of arrival, but the velocity is expected to be zero one frame
    // later, hence this extra tick.
    world.Tick(kDt);
    EXPECT_EQ(agent->velocity(), Vector3::zero) << "one frame later it is at rest";
    EXPECT_EQ(agent->transform()->position(), target) << "and stays there";
}

TEST_F(NavTest, AStoppingDistanceEndsThatFarFromTheDestination) {
    NavMeshAgent* agent = Agent({2, 0, -8});
    agent->stoppingDistance = 1.5f;
    // Six units of open ground with the wall out of the way, so the agent should halt near x 6.5.
    ASSERT_TRUE(agent->SetDestination({8, 0, -8}));
    Walk(agent);
    const float left = Vector3::Distance(agent->transform()->position(), {8, 0, -8});
    EXPECT_NEAR(left, 1.5f, 0.05f);
}

TEST_F(NavTest, TheAgentSpeedsUpAndTurnsTowardItsMotion) {
    NavMeshAgent* agent = Agent({2, 0, -8});
    agent->angularSpeed = 90.0f;
    ASSERT_TRUE(agent->SetDestination({8, 0, -8}));  // straight along +x
    world.Tick(kDt);
    EXPECT_NEAR(agent->velocity().magnitude(), agent->acceleration * kDt, 1e-3f);
    // From rest facing +z, the first frame turns it 90 / 60 = 1.5 degrees.
    EXPECT_NEAR(agent->transform()->eulerAngles().y, 90.0f * kDt, 1e-2f) << "turns at angularSpeed";
    // A quarter turn at 90 degrees per second takes 60 frames; 120 more leave time to spare.
    for (int i = 0; i < 120; ++i)
        world.Tick(kDt);
    EXPECT_NEAR(Vector3::Angle(agent->transform()->forward(), Vector3::right), 0.0f, 0.5f);
}

TEST_F(NavTest, AnOffMeshDestinationMovesToTheNearestPointOnIt) {
    NavMeshAgent* agent = Agent({3, 0, 0});
    ASSERT_TRUE(agent->SetDestination({3, 0, 25}));  // beyond the yard's edge at z 10
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    const Vector3 snapped = agent->destination();
    EXPECT_NEAR(snapped.x, 3.0f, 0.3f);
    EXPECT_GT(snapped.z, 9.0f);
    EXPECT_LT(snapped.z, 10.0f) << "on the mesh, which ends inside the yard";
    Walk(agent);
    EXPECT_LT((agent->transform()->position() - snapped).sqrMagnitude(), Vector3::kEqualSqrDistance);
}

TEST_F(NavTest, AnUnreachableDestinationGivesAPartialPath) {
    {
        World::ConstructionScope scope(world);
        Source("island", {40, -0.5f, 0}, {6, 1, 6}, NavMeshSource::Area::Walkable);
    }
    // The mesh from SetUp predates the island. On that mesh the target would be just another
    // off-mesh point, snapped to the yard, and the path could come out complete instead of
    // partial.
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshAgent* agent = Agent({5, 0, 0});
    // A partial path still counts as success, so callers have to look at pathStatus to tell. The
    // island starts at x 37, far from the yard's edge at x 10.
    ASSERT_TRUE(agent->SetDestination({40, 0, 0}));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
    EXPECT_LT(agent->destination().x, 10.0f) << "the path ends on the yard, as near the island as it gets";
    Walk(agent);
    EXPECT_GT(agent->transform()->position().x, 9.0f);
}

TEST_F(NavTest, WithoutAMeshThereIsNoPath) {
    NavMeshAgent* agent = Agent({0, 0, 0});
    // Disabling the surface takes the mesh away, although the agent was created while it was
    // there.
    surface->SetEnabled(false);
    EXPECT_FALSE(NavMesh::IsBuilt());
    LogCapture log;
    EXPECT_FALSE(agent->SetDestination({1, 0, 1}));
    EXPECT_TRUE(log.Contains("there is no navigation mesh"));
    EXPECT_FALSE(agent->hasPath());
    world.Tick(kDt);
    EXPECT_EQ(agent->transform()->position(), Vector3(0, 0, 0));
}

TEST(NavMeshBuild, BadInputFailsWithAReason) {
    World world;
    LogCapture log;
    std::string error;
    NavMeshGeometry nothingWalkable;
    nothingWalkable.AddBox({0, 0, 0}, {5, 0.5f, 5}, Quaternion::identity, false);
    EXPECT_FALSE(NavMesh::Build({}, nothingWalkable, &error));
    EXPECT_NE(error.find("no walkable ground"), std::string::npos) << error;

    NavMeshGeometry tooSmall;  // narrower than the agent once eroded
    tooSmall.AddBox({0, 0, 0}, {0.3f, 0.5f, 0.3f}, Quaternion::identity, true);
    EXPECT_FALSE(NavMesh::Build({}, tooSmall, &error));

    NavMeshSettings bad;
    bad.cellSize = 0;
    NavMeshGeometry ground;
    ground.AddBox({0, 0, 0}, {5, 0.5f, 5}, Quaternion::identity, true);
    EXPECT_FALSE(NavMesh::Build(bad, ground, &error));
    EXPECT_NE(error.find("cellSize"), std::string::npos) << error;
    EXPECT_TRUE(NavMesh::Build({}, ground, &error)) << error;
    // Each of the three failed builds logs one error as well as filling the string; the good build
    // adds none.
    EXPECT_EQ(log.Count(LogType::Error), 3u);
}

TEST(NavMeshBuild, ALoadedSceneBuildsItsMeshFromItsSettings) {
    World world;
    // The surface is listed ahead of the sources on purpose: a mesh built the moment the surface
    // was created would find no ground.
    const Json scene = Json::parse(R"({"objects": [
        {"name": "Nav", "components": [{"type": "NavMeshSurface", "fields": {"settings": {"agentRadius": 1.0}}}]},
        {"name": "Ground", "position": [0, -0.5, 0],
         "components": [{"type": "NavMeshSource", "fields": {"size": [10, 1, 10]}}]},
        {"name": "Crate", "position": [0, 1, 0],
         "components": [{"type": "NavMeshSource", "fields": {"area": "NotWalkable", "size": [2, 2, 2]}}]},
        {"name": "Buyer", "position": [-3, 0, 0], "components": [{"type": "NavMeshAgent", "fields": {"speed": 2}}]}
    ]})");
    ASSERT_TRUE(BuildScene(world, scene, "Yard.json"));
    ASSERT_TRUE(NavMesh::IsBuilt()) << "built as the scene loaded, whatever the order of its objects";
    EXPECT_FLOAT_EQ(NavMesh::settings().agentRadius, 1.0f);
    NavMeshHit hit;
    // The crate's face is at z 1 and the radius is 1, so the mesh begins near z 2. A reach of 0.05
    // from z 1.8 falls short, while z 2.5 is on it.
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 1.8f}, hit, 0.05f)) << "within the radius of the crate";
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 2.5f}, hit, 0.3f));
    NavMeshAgent* buyer = world.FindObject("Buyer")->GetComponent<NavMeshAgent>();
    EXPECT_FLOAT_EQ(buyer->speed, 2.0f);
    EXPECT_TRUE(buyer->SetDestination({3, 0, 0}));
}

TEST(NavMeshBuild, SettingsAndAgentsAreAuthoredByField) {
    World world;
    NavMeshSurface* surface = world.CreateObject("s")->AddComponent<NavMeshSurface>();
    NavMeshAgent* agent = world.CreateObject("a")->AddComponent<NavMeshAgent>();
    ReadContext ctx("yard.scene.json");
    TypeOf<NavMeshSurface>().ReadFields(
        Json::parse(R"({"settings": {"cellSize": 0.3, "agentRadius": 0.25}})"), surface, ctx);
    TypeOf<NavMeshAgent>().ReadFields(Json::parse(R"({"speed": 2, "stoppingDistance": 0.5})"), agent, ctx);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty error list.
    ASSERT_TRUE(ctx.ok()) << ctx.errors().front();
    EXPECT_FLOAT_EQ(surface->settings.cellSize, 0.3f);
    EXPECT_FLOAT_EQ(surface->settings.agentRadius, 0.25f);
    EXPECT_FLOAT_EQ(agent->speed, 2.0f);
    EXPECT_FLOAT_EQ(agent->stoppingDistance, 0.5f);
}

}  // namespace
}  // namespace engine
