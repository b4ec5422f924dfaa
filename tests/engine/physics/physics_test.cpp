/*
 * Runs the physics module through small scenes: most tests create objects in a World, advance it
 * with Tick, then check where things ended up and which trigger calls came. The calls reach the
 * tests through one global list, which the logging component appends to and the fixture's Step
 * clears before it ticks, so an expected list is one step's calls in exact order. Other tests call
 * the queries, the shape overlap function, the layer names and the reflection readers directly.
 * The tests near the end aim at data physics keeps between steps, by changing one input at a time
 * and checking that the next step notices.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/reflection.h"
#include "engine/data/reflection_json.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/internal/physics_world.h"
#include "engine/physics/internal/shapes.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// The expected positions and call counts rest on Tick(kStep) running exactly one physics step, so
// this has to match the world's own step length.
constexpr float kStep = 0.02f;  // one physics step per frame

// Global because the logging components are created by the world and hold no pointer to the
// fixture.
std::vector<std::string> g_calls;

// Logs each trigger call as "receiver:Enter:other".
class ContactLog : public Component {
protected:
    // The receiver is the object holding this component, which need not hold the collider: a log
    // on a body's object also records contacts of a child's collider, as in "carrier:Enter:crate".
    void Log(const char* what, Collider& other) {
        g_calls.push_back(sceneObject()->GetName() + ":" + what + ":" + other.sceneObject()->GetName());
    }
    void OnTriggerEnter(Collider& other) override { Log("Enter", other); }
    void OnTriggerStay(Collider& other) override { Log("Stay", other); }
    void OnTriggerExit(Collider& other) override { Log("Exit", other); }
};

class PhysicsTest : public ::testing::Test {
protected:
    // gtest builds a new fixture, and so a new World, for each test, but the global list outlives
    // both.
    void SetUp() override { g_calls.clear(); }

    // Tests that set no size lean on the defaults: radius 0.5 for balls, a box of side 1, and a
    // capsule of height 2 standing along y. Changing those defaults shifts many expected numbers
    // below.
    template <class C>
    C* Make(const char* name, Vector3 position, bool trigger = false, bool log = true) {
        SceneObject* o = world.CreateObject(name);
        o->transform()->SetPosition(position);
        C* c = o->AddComponent<C>();
        c->isTrigger = trigger;
        if (log) o->AddComponent<ContactLog>();
        return c;
    }
    // A new body has gravity off, which is why bodies in these tests stay level unless velocity
    // moves them.
    Rigidbody* Body(Collider* c, Vector3 velocity = {}) {
        Rigidbody* b = c->sceneObject()->AddComponent<Rigidbody>();
        b->velocity = velocity;
        return b;
    }
    // Clearing first also drops calls made between two steps. A test that expects an Exit from
    // Step therefore shows that the call came during the tick, not from the SetActive or
    // SetEnabled before it.
    std::vector<std::string> Step() {
        g_calls.clear();
        world.Tick(kStep);
        return g_calls;
    }

    World world;
};

using Calls = std::vector<std::string>;

TEST_F(PhysicsTest, TriggerContactsEnterStayEachStepAndExit) {
    Make<SphereCollider>("pad", {0, 0, 0}, true)->radius = 0.5f;
    // Starting at -1.3 with 0.2 per step puts x at odd tenths, so it is 0.1 away from the touching
    // distance of 1 whenever a step ends near it. Rounding cannot shift the enter or the exit to
    // another step.
    SphereCollider* ball = Make<SphereCollider>("ball", {-1.3f, 0, 0});
    ball->radius = 0.5f;
    Body(ball, {10, 0, 0});  // 0.2 per step; overlapping while |x| <= 1

    EXPECT_EQ(Step(), Calls{}) << "x -1.1";
    EXPECT_EQ(Step(), (Calls{"pad:Enter:ball", "ball:Enter:pad"})) << "x -0.9";
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(Step(), (Calls{"pad:Stay:ball", "ball:Stay:pad"})) << "step " << i;  // x -0.7 .. 0.9
    EXPECT_EQ(Step(), (Calls{"pad:Exit:ball", "ball:Exit:pad"})) << "x 1.1";
    EXPECT_EQ(Step(), Calls{});
}

TEST_F(PhysicsTest, StayComesOncePerPhysicsStepNotPerFrame) {
    Make<BoxCollider>("pad", {0, 0, 0}, true);
    Body(Make<SphereCollider>("ball", {0, 0, 0}));
    // This tick uses up the Enter, so the steps that follow have Stay to report.
    world.Tick(kStep);
    g_calls.clear();
    world.Tick(kStep * 3);  // three steps in one frame
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "pad:Stay:ball"), 3);
    g_calls.clear();
    // 0.4 of a step is 0.008 s, too little for a step to become due, and without a step no contact
    // is reported, although the two still overlap.
    world.Tick(kStep * 0.4f);  // no step this frame
    EXPECT_TRUE(g_calls.empty());
}

// Four overlapping colliders make six pairs. Scenery with wallInside has no body and wallInside
// with b2 has no trigger, so both are silent; the other four pairs give two calls each, the eight
// expected. The kinematic b2 counts as a body here.
TEST_F(PhysicsTest, ContactsNeedATriggerAndABodyAndComeInStableOrder) {
    Make<BoxCollider>("scenery", {0, 0, 0}, true);
    Make<BoxCollider>("wallInside", {0, 0, 0}, false);  // scenery with scenery: nothing
    Body(Make<SphereCollider>("b1", {0, 0, 0}, true));
    Body(Make<SphereCollider>("b2", {0.1f, 0, 0}, false))->isKinematic = true;
    const Calls calls = Step();
    // Pairs in order of the colliders' creation, lower first; solid-solid pairs report nothing.
    EXPECT_EQ(calls, (Calls{"scenery:Enter:b1", "b1:Enter:scenery", "scenery:Enter:b2", "b2:Enter:scenery",
                            "wallInside:Enter:b1", "b1:Enter:wallInside", "b1:Enter:b2", "b2:Enter:b1"}));
}

TEST_F(PhysicsTest, IgnoredLayersNeitherReportNorStop) {
    Make<BoxCollider>("pad", {0, 0, 0}, true)->sceneObject()->SetLayer(8);
    SphereCollider* ball = Make<SphereCollider>("ball", {0, 0, 0});
    ball->sceneObject()->SetLayer(9);
    Body(ball);
    // Set as (8, 9) and asked as (9, 8): the order of the two layers makes no difference.
    Physics::IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_EQ(Step(), Calls{});

    // The wall's near face is at 0.9 - 0.5 = 0.4 and the ball reaches 0.5, so they overlap by 0.1.
    // That is the distance the ball is pushed back once the layers collide again.
    BoxCollider* wall = Make<BoxCollider>("wall", {0.9f, 0, 0});
    wall->sceneObject()->SetLayer(8);
    Step();
    EXPECT_FLOAT_EQ(ball->transform()->position().x, 0.0f) << "an ignored wall does not push";

    Physics::IgnoreLayerCollision(8, 9, false);
    // The pad has overlapped the ball all along, but the ignored pair was not a contact, so it
    // begins with Enter rather than Stay. The wall is solid and adds no call.
    EXPECT_EQ(Step(), (Calls{"pad:Enter:ball", "ball:Enter:pad"}));
    EXPECT_NEAR(ball->transform()->position().x, -0.1f, 1e-4f) << "pushed out of the wall now";
}

TEST_F(PhysicsTest, ABodyIsStoppedByAWallAndSlidesAlongIt) {
    Make<BoxCollider>("wall", {3, 0, 0}, false, false)->size = Vector3(1, 4, 40);  // face at x 2.5
    // With radius 0.5 against the face at 2.5, the centre has to stop at x 2.0.
    CapsuleCollider* capsule = Make<CapsuleCollider>("player", {0, 0, 0}, false, false);
    capsule->radius = 0.5f;
    Rigidbody* body = Body(capsule, {5, 0, 5});
    // 100 steps of 0.1 would carry the capsule to x 10 if nothing stopped it; it meets the wall
    // after about 20 and is pressed against it for the rest. Along z it covers 100 * 0.1 = 10,
    // still well inside the wall, which ends at z 20.
    for (int i = 0; i < 100; ++i) {
        body->velocity = Vector3(5, 0, 5);  // the game sets its velocity every step
        world.Tick(kStep);
        ASSERT_LE(capsule->transform()->position().x, 2.0f + 1e-3f) << "step " << i;
    }
    EXPECT_NEAR(capsule->transform()->position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(capsule->transform()->position().z, 10.0f, 1e-3f) << "slides along the wall";
    // The velocity was set to 5 right before the last tick, so the zero seen here was produced
    // within that one step.
    EXPECT_NEAR(body->velocity.x, 0.0f, 1e-4f) << "loses the part into the wall";
}

// Each shape is sized so that its nearest point to the mover is at x 1. A mover of radius 0.5 must
// then stop at 0.5 in all three cases, while 50 free steps of 0.06 would have taken it to 3.
TEST(PhysicsPushOut, WorksAgainstEveryStaticShape) {
    struct Case {
        const char* name;
        int shape;  // 0 ball, 1 turned box, 2 lying capsule
    };
    for (const Case& c : {Case{"ball", 0}, Case{"turned box", 1}, Case{"capsule", 2}}) {
        World w;
        SceneObject* wall = w.CreateObject("wall");
        wall->transform()->SetPosition({2, 0, 0});
        if (c.shape == 0) {
            wall->AddComponent<SphereCollider>()->radius = 1.0f;
        } else if (c.shape == 1) {
            wall->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
            // Half the diagonal of a square with side 1.4142 is 1, so turned by 45 degrees and
            // centred at x 2 it points an edge at the mover.
            wall->AddComponent<BoxCollider>()->size = Vector3(1.4142135f, 2, 1.4142135f);  // corner at x 1
        } else {
            CapsuleCollider* k = wall->AddComponent<CapsuleCollider>();
            k->radius = 1.0f;
            // The height includes the round ends, so the capsule runs from z -3 to 3 and the mover
            // at z 0 meets its straight side, not an end.
            k->height = 6.0f;
            k->direction = 2;
        }
        SceneObject* mover = w.CreateObject("mover");
        mover->AddComponent<SphereCollider>()->radius = 0.5f;
        Rigidbody* body = mover->AddComponent<Rigidbody>();
        for (int i = 0; i < 50; ++i) {
            body->velocity = Vector3(3, 0, 0);
            w.Tick(kStep);
        }
        EXPECT_NEAR(mover->transform()->position().x, 0.5f, 2e-3f) << c.name;
    }
}

TEST_F(PhysicsTest, KinematicBodiesReportContactsStopOthersAndAreNotPushed) {
    BoxCollider* door = Make<BoxCollider>("door", {1, 0, 0}, false, false);
    // If this velocity were applied, one step would carry the door 2 units, far beyond rounding.
    Rigidbody* kinematic = Body(door, {100, 0, 0});
    kinematic->isKinematic = true;
    // It fills the same space as the door, so a door that could be pushed out of scenery would
    // leave x 1.
    Make<BoxCollider>("fixed", {1, 0, 0}, false, false);  // overlapping scenery
    Make<SphereCollider>("pad", {1.2f, 0, 0}, true);
    // The ball reaches 0.7 and the door's face is at 0.5, so it is pushed back by 0.2 to x 0.
    SphereCollider* ball = Make<SphereCollider>("ball", {0.2f, 0, 0}, false, false);
    Body(ball);
    const Calls calls = Step();
    EXPECT_FLOAT_EQ(door->transform()->position().x, 1.0f) << "velocity does not move a kinematic body";
    EXPECT_LT(ball->transform()->position().x, 0.0f + 1e-4f) << "the door stops the ball";
    // The pad begins at 0.7 and the pushed ball now ends at 0.5, so the door is the one contact
    // left. The fixed box has no body, and the pad is the one object here with a log.
    EXPECT_EQ(calls, (Calls{"pad:Enter:door"}));
    // The move is a request that the next step carries out.
    kinematic->MovePosition({5, 0, 0});
    Step();
    EXPECT_FLOAT_EQ(door->transform()->position().x, 5.0f);
}

TEST_F(PhysicsTest, VelocityAndAngularVelocityAreIntegratedEachStep) {
    Rigidbody* body = Body(Make<SphereCollider>("ball", {0, 0, 0}, false, false), {1, 2, 0});
    body->angularVelocity = Vector3(0, 90, 0);  // degrees per second
    // 50 steps of 0.02 make one second, so the expected position equals the velocity and the
    // expected turn is 90 degrees.
    for (int i = 0; i < 50; ++i)
        world.Tick(kStep);
    EXPECT_NEAR(body->transform()->position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(body->transform()->position().y, 2.0f, 1e-4f);
    // Comparing the angle between the rotations avoids comparing quaternion components, where q
    // and -q stand for the same rotation. The tolerance is in degrees and leaves room for the
    // error of 50 small turns.
    EXPECT_NEAR(Quaternion::Angle(body->transform()->rotation(), Quaternion::Euler(0, 90, 0)), 0.0f, 0.05f);

    body->useGravity = true;
    // Clearing the velocity leaves one step of gravity as its sole source: -9.81 * 0.02 = -0.1962.
    body->velocity = Vector3::zero;
    world.Tick(kStep);
    EXPECT_NEAR(body->velocity.y, -9.81f * kStep, 1e-5f);
}

TEST_F(PhysicsTest, ADeactivatedObjectsContactsEndAtTheNextStep) {
    SphereCollider* pad = Make<SphereCollider>("pad", {0, 0, 0}, true);
    Body(Make<SphereCollider>("ball", {0, 0, 0}));
    Step();
    pad->sceneObject()->SetActive(false);
    EXPECT_EQ(Step(), Calls{"ball:Exit:pad"}) << "only the side that is still active hears it";
    EXPECT_EQ(Step(), Calls{});
    // The old contact has ended, so coming back starts a new one with Enter.
    pad->sceneObject()->SetActive(true);
    EXPECT_EQ(Step(), (Calls{"pad:Enter:ball", "ball:Enter:pad"}));

    pad->SetEnabled(false);  // just the collider: its object still hears the exit
    EXPECT_EQ(Step(), (Calls{"pad:Exit:ball", "ball:Exit:pad"}));
}

TEST_F(PhysicsTest, ADestroyedObjectsContactsEndWhenItIsDestroyed) {
    SphereCollider* pad = Make<SphereCollider>("pad", {0, 0, 0}, true);
    SphereCollider* ball = Make<SphereCollider>("ball", {0, 0, 0});
    Body(ball);
    Step();
    // Destruction waits for the end of the frame, so a single Tick brings both the Stay of its
    // step and the Exit. Deactivating, in the test above, shows its Exit in the following step
    // without another Stay.
    Destroy(pad->sceneObject());
    EXPECT_EQ(Step(), (Calls{"pad:Stay:ball", "ball:Stay:pad", "ball:Exit:pad"}))
        << "the last step still sees it; its destruction at the frame's end ends the contact";
    EXPECT_EQ(Step(), Calls{});

    Make<SphereCollider>("pad2", {0, 0, 0}, true);
    Step();
    Destroy(ball->sceneObject());  // the body's side this time
    EXPECT_EQ(Step(), (Calls{"ball:Stay:pad2", "pad2:Stay:ball", "pad2:Exit:ball"}))
        << "the ball's collider is the older one, so it hears first";
}

TEST_F(PhysicsTest, ReparentingKeepsTheContactAndCallsFollowTheBody) {
    SphereCollider* pad = Make<SphereCollider>("pad", {0, 0, 0}, true);
    SphereCollider* ball = Make<SphereCollider>("ball", {0, 0, 0});
    Body(ball);
    Step();
    SceneObject* holder = world.CreateObject("holder");
    pad->transform()->SetParent(holder->transform());  // world position stays
    EXPECT_EQ(Step(), (Calls{"pad:Stay:ball", "ball:Stay:pad"}));
    // Both go off and one step runs, so that nothing left over from this pair mixes with the lists
    // below.
    pad->sceneObject()->SetActive(false);
    ball->sceneObject()->SetActive(false);
    Step();

    // A collider under a body reports to its own object and to the body's object.
    SceneObject* carrier = world.CreateObject("carrier");
    carrier->AddComponent<ContactLog>();
    carrier->AddComponent<Rigidbody>()->isKinematic = true;
    SceneObject* hand = world.CreateObject("hand", carrier->transform());
    hand->AddComponent<ContactLog>();
    SphereCollider* handShape = hand->AddComponent<SphereCollider>();
    handShape->isTrigger = true;
    // The hand follows its parent to x 10, where the crate will be placed.
    carrier->transform()->SetPosition({10, 0, 0});
    Step();
    Make<SphereCollider>("crate", {10, 0, 0}, false);
    // The collider's own object hears first, then the body's object. The crate hears once, and the
    // other it is given is the hand's collider, not the carrier.
    EXPECT_EQ(Step(), (Calls{"hand:Enter:crate", "carrier:Enter:crate", "crate:Enter:hand"}));
    EXPECT_EQ(handShape->attachedRigidbody(), carrier->GetComponent<Rigidbody>());

    // The hand keeps its world position and still overlaps the crate; the contact ends because
    // neither side has a body any more. The carrier hears no Exit, since the hand is no longer
    // under its body.
    hand->transform()->SetParent(nullptr);  // leaves the body: scenery against scenery now
    EXPECT_EQ(Step(), (Calls{"hand:Exit:crate", "crate:Exit:hand"}));
}

TEST_F(PhysicsTest, QueriesFilterByMaskAndTriggers) {
    Make<SphereCollider>("a", {0, 0, 0}, false, false);
    Make<BoxCollider>("b", {2, 0, 0}, true, false)->sceneObject()->SetLayer(3);
    CapsuleCollider* c = Make<CapsuleCollider>("c", {0, 0, 3}, false, false);
    c->direction = 0;
    c->height = 4.0f;  // x from -2 to 2

    // Keeps the order of the query's result, so the comparisons below check that order as well as
    // the members.
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* x : cs)
            out.push_back(x->sceneObject()->GetName());
        return out;
    };
    // The sphere spans x 0 to 2, the ball ends at 0.5 and the box starts at 1.5, so it reaches
    // both. The capsule is out of reach, its surface starting at z 2.5.
    EXPECT_EQ(names(Physics::OverlapSphere({1, 0, 0}, 1.0f)), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(names(Physics::OverlapSphere({1, 0, 0}, 1.0f, LayerMask::Of(0))),
              std::vector<std::string>{"a"});
    EXPECT_EQ(names(Physics::OverlapSphere({1, 0, 0}, 1.0f, LayerMask::Everything(),
                                           QueryTriggerInteraction::Ignore)),
              std::vector<std::string>{"a"});
    // The second argument holds half extents: the box spans z 0 to 3 and so reaches b, which ends
    // at z 0.5, and c, which starts at z 2.5. Taken as a full size it would span 0.75 to 2.25 and
    // miss both.
    EXPECT_EQ(names(Physics::OverlapBox({1.5f, 0, 1.5f}, {0.1f, 0.1f, 1.5f})),
              (std::vector<std::string>{"b", "c"}));
    EXPECT_TRUE(Physics::OverlapBox({5, 5, 5}, {1, 1, 1}).empty());
    // A small turned box in the gap between the ball, ending at z 0.5, and the capsule, starting
    // at z 2.5.
    EXPECT_EQ(names(Physics::OverlapBox({0, 0, 1.5f}, {0.1f, 0.1f, 0.1f}, Quaternion::Euler(0, 45, 0))),
              std::vector<std::string>{});
}

TEST_F(PhysicsTest, RaycastFindsTheNearestEntry) {
    Make<SphereCollider>("ball", {0, 0, 5}, false, false);
    Make<BoxCollider>("box", {0, 0, 10}, false, false);
    Make<BoxCollider>("near", {0, 0, 2}, true, false)->sceneObject()->SetLayer(4);
    CapsuleCollider* pole = Make<CapsuleCollider>("pole", {3, 0, 0}, false, false);
    pole->radius = 0.25f;

    RaycastHit hit;
    // Along z the entry points are 1.5 for near, 4.5 for the ball and 9.5 for the box. The nearest
    // one belongs to a trigger, which a ray hits by default.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->sceneObject()->GetName(), "near");
    EXPECT_NEAR(hit.distance, 1.5f, 1e-5f);
    EXPECT_EQ(hit.normal, Vector3(0, 0, -1));

    // The direction has length 2, yet the distance must come out as 4.5 world units, not 2.25
    // multiples of the direction. The mask removes layer 4 and with it the nearer box.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit, 100.0f, LayerMask{~LayerMask::Of(4).value}));
    EXPECT_EQ(hit.collider->sceneObject()->GetName(), "ball");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-4f);

    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 1.0f)) << "beyond maxDistance";
    EXPECT_FALSE(Physics::Raycast({0, 0, 5}, {0, 0, -1}, hit, 1.0f, LayerMask::Of(0)))
        << "starting inside the ball does not hit it";
    // A zero direction gives no ray to follow, so the result is a plain miss.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::zero, hit));

    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider, pole);
    EXPECT_NEAR(hit.distance, 2.75f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast({3, 5, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f) << "onto the capsule's top end (height 2)";
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
}

// Shape pairs the overlap test must get right, including near misses.
TEST(PhysicsShapes, OverlapOfEveryPairOfShapes) {
    using internal::WorldShape;
    // The arguments are centre, half extents and rotation, so this box runs from -0.5 to 0.5 on
    // each axis.
    const WorldShape unitBox = WorldShape::Box({0, 0, 0}, {0.5f, 0.5f, 0.5f}, Quaternion::identity);
    const WorldShape turnedBox =
        WorldShape::Box({1.22f, 0, 0}, {0.5f, 0.5f, 0.5f}, Quaternion::Euler(0, 45, 0));
    struct Case {
        const char* name;
        WorldShape a, b;
        bool overlap;
    };
    // Several cases fail a test that compares extents axis by axis. The ball off the corner is 0.4
    // away on two axes, 0.566 in all and more than its radius 0.5; the capsule past the edge is
    // 0.3 away on two axes, 0.424 against 0.4. The others sit close to the limit: 0.99 against two
    // radii of 0.5, 0.41 against two of 0.2, and a turned corner at 1.19 - 0.707 = 0.483, just
    // inside the face at 0.5.
    for (const Case& c : {
             Case{"balls touching", WorldShape::Ball({0, 0, 0}, 1), WorldShape::Ball({2, 0, 0}, 1), true},
             Case{"balls apart", WorldShape::Ball({0, 0, 0}, 1), WorldShape::Ball({2.01f, 0, 0}, 1), false},
             Case{"ball off a box corner", unitBox, WorldShape::Ball({0.9f, 0.9f, 0}, 0.5f), false},
             Case{"ball on a box face", unitBox, WorldShape::Ball({0.9f, 0, 0}, 0.5f), true},
             Case{"parallel capsules", WorldShape::Capsule({0, -1, 0}, {0, 1, 0}, 0.5f),
                  WorldShape::Capsule({0.99f, -5, 0}, {0.99f, 0, 0}, 0.5f), true},
             Case{"crossed capsules apart", WorldShape::Capsule({-1, 0, 0}, {1, 0, 0}, 0.2f),
                  WorldShape::Capsule({0, -1, 0.41f}, {0, 1, 0.41f}, 0.2f), false},
             Case{"capsule through a box", WorldShape::Capsule({0, -3, 0}, {0, 3, 0}, 0.1f), unitBox, true},
             Case{"capsule past a box edge", WorldShape::Capsule({-3, 0.8f, 0.8f}, {3, 0.8f, 0.8f}, 0.4f),
                  unitBox, false},
             // Turned 45 degrees, the box's corner reaches x 1.22 - 0.707 = 0.513: just short of the other.
             Case{"turned box short of a box", unitBox, turnedBox, false},
             Case{"turned box reaching a box", unitBox,
                  WorldShape::Box({1.19f, 0, 0}, {0.5f, 0.5f, 0.5f}, Quaternion::Euler(0, 45, 0)), true},
         }) {
        EXPECT_EQ(internal::Overlap(c.a, c.b), c.overlap) << c.name;
        // Each pair of kinds may be handled in one order and turned round for the other, so both
        // orders are checked.
        EXPECT_EQ(internal::Overlap(c.b, c.a), c.overlap) << c.name << " (swapped)";
    }

    internal::Penetration p;
    // The ball's near side is at 0.8 - 0.5 = 0.3 and the box's face at 0.5, so the ball must move
    // 0.2 along +x to come free.
    ASSERT_TRUE(internal::Overlap(WorldShape::Ball({0.8f, 0, 0}, 0.5f), unitBox, &p));
    EXPECT_NEAR(p.depth, 0.2f, 1e-5f);
    EXPECT_NEAR(p.normal.x, 1.0f, 1e-5f);
    ASSERT_TRUE(internal::Overlap(unitBox, WorldShape::Ball({0.8f, 0, 0}, 0.5f), &p));
    EXPECT_NEAR(p.normal.x, -1.0f, 1e-5f) << "the push always moves the first shape";
    // With the centre inside, the way out is through the nearest face. The top is 0.5 - 0.3 = 0.2
    // away and the +x face 0.4, so the push goes up by 0.2 plus the radius, 0.7.
    ASSERT_TRUE(internal::Overlap(WorldShape::Ball({0.1f, 0.3f, 0}, 0.5f), unitBox, &p)) << "centre inside";
    EXPECT_NEAR(p.normal.y, 1.0f, 1e-5f);
    EXPECT_NEAR(p.depth, 0.7f, 1e-5f);
}

TEST(PhysicsLayers, NamesAndMasks) {
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_TRUE(Layers::SetName(8, "Player"));
    EXPECT_TRUE(Layers::SetName(9, "Items"));
    EXPECT_EQ(Layers::LayerToName(8), "Player");
    // The unknown name adds no bit and does not spoil the others.
    EXPECT_EQ(LayerMask::GetMask({"Player", "Items", "Nope"}).value, (1u << 8) | (1u << 9));
    EXPECT_TRUE(LayerMask::Of(31).Contains(31));
    // Shifting a 32-bit value by 32 is undefined in C++, so layers beyond 31 need handling of
    // their own; the mask must simply not contain them.
    EXPECT_FALSE(LayerMask::Of(32).Contains(32));
    LogCapture log;
    EXPECT_FALSE(Layers::SetName(32, "Beyond"));
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    // Names are set through static calls and belong to no World, so they are put back here rather
    // than left for other tests.
    Layers::ResetNames();
    EXPECT_EQ(Layers::NameToLayer("Player"), -1);
}

TEST(PhysicsReflection, CollidersAndBodiesAreAuthoredByField) {
    World world;
    SceneObject* o = world.CreateObject("o");
    CapsuleCollider* c = o->AddComponent<CapsuleCollider>();
    Rigidbody* b = o->AddComponent<Rigidbody>();
    ReadContext ctx("player.json");
    TypeOf<CapsuleCollider>().ReadFields(
        Json::parse(
            R"({"isTrigger": true, "center": [0, 1, 0], "radius": 0.3, "height": 1.8, "direction": 1})"),
        c, ctx);
    TypeOf<Rigidbody>().ReadFields(Json::parse(R"({"isKinematic": true, "useGravity": false})"), b, ctx);
    // gtest evaluates the streamed message on failure alone, so front() is not called on an empty
    // error list.
    ASSERT_TRUE(ctx.ok()) << ctx.errors().front();
    EXPECT_TRUE(c->isTrigger);
    EXPECT_EQ(c->center, Vector3(0, 1, 0));
    EXPECT_FLOAT_EQ(c->radius, 0.3f);
    EXPECT_FLOAT_EQ(c->height, 1.8f);
    EXPECT_TRUE(b->isKinematic);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Shapes of unmoved colliders are kept between steps: a change of the collider's own values, or of
// a parent's transform, must still be seen at the next step.
TEST_F(PhysicsTest, ShapesFollowTheirCollidersValuesAndParentsBetweenSteps) {
    SphereCollider* pad = Make<SphereCollider>("pad", {0, 0, 0}, true);
    pad->radius = 0.5f;
    SphereCollider* ball = Make<SphereCollider>("ball", {2, 0, 0});
    ball->radius = 0.5f;
    Body(ball);
    EXPECT_EQ(Step(), Calls{});
    // The second, unchanged step gives the kept shapes a chance to be reused before the first
    // change comes.
    EXPECT_EQ(Step(), Calls{});

    // Each change runs on the state the previous one left, so the order of the table matters: an
    // Exit entry undoes the Enter before it.
    struct Change {
        const char* what;
        std::function<void()> apply;
        Calls want;
    };
    SceneObject* holder = world.CreateObject("holder");
    // The ball spans x 1.5 to 2.5. A pad of radius 1.8, or one of radius 0.5 centred at 1.5 and so
    // reaching 2.0, touches it; radius 0.5 at the origin does not.
    const Change changes[] = {
        {"the pad grows", [&] { pad->radius = 1.8f; }, {"pad:Enter:ball", "ball:Enter:pad"}},
        {"the pad shrinks", [&] { pad->radius = 0.5f; }, {"pad:Exit:ball", "ball:Exit:pad"}},
        {"the pad's centre moves", [&] { pad->center = {1.5f, 0, 0}; }, {"pad:Enter:ball", "ball:Enter:pad"}},
        {"it moves back", [&] { pad->center = Vector3::zero; }, {"pad:Exit:ball", "ball:Exit:pad"}},
        {"the pad goes under a parent",
         [&] {
             // The holder sits at the origin and the pad keeps its world position, so this change
             // brings no call. The next one then moves the parent alone, with the pad's own values
             // untouched.
             holder->transform()->SetPosition({0, 0, 0});
             pad->transform()->SetParent(holder->transform(), true);
         },
         {}},
        {"the parent moves", [&] { holder->transform()->SetPosition({1.5f, 0, 0}); },
         {"pad:Enter:ball", "ball:Enter:pad"}},
    };
    for (const Change& c : changes) {
        c.apply();
        EXPECT_EQ(Step(), c.want) << c.what;
    }
}

// Compares the derived values, such as axes and bounds, along with the basic ones. A field added
// to WorldShape has to be added here too, or a stale value in it would go unnoticed.
bool SameShape(const internal::WorldShape& x, const internal::WorldShape& y) {
    return x.kind == y.kind && x.a == y.a && x.b == y.b && x.radius == y.radius && x.center == y.center &&
           x.axis[0] == y.axis[0] && x.axis[1] == y.axis[1] && x.axis[2] == y.axis[2] && x.half == y.half &&
           x.bounds.min == y.bounds.min && x.bounds.max == y.bounds.max;
}

// Shapes are kept between steps while nothing they are made from changes. After every kind of
// change (and a step that uses them) the kept shape of each collider must be the fresh one exactly.
TEST_F(PhysicsTest, KeptShapesMatchAFreshShapeAfterEveryChange) {
    // The box hangs under the arm and the arm under the top, with the capsule directly under the
    // top. A change to the top must therefore reach shapes one and two levels down, while the ball
    // stands apart.
    SceneObject* top = world.CreateObject("top");
    SceneObject* arm = world.CreateObject("arm", top->transform());
    SceneObject* spare = world.CreateObject("spare");
    auto* sphere = arm->AddComponent<SphereCollider>();
    SceneObject* boxObject = world.CreateObject("box", arm->transform());
    auto* box = boxObject->AddComponent<BoxCollider>();
    SceneObject* capsuleObject = world.CreateObject("capsule", top->transform());
    auto* capsule = capsuleObject->AddComponent<CapsuleCollider>();
    SphereCollider* ball = Make<SphereCollider>("ball", {0, 0, 0});
    // The ball moves 0.02 per step through physics itself, so its kept shape has to be renewed
    // without any setter being called by the test.
    Body(ball, {1, 0, 0});
    boxObject->transform()->SetLocalPosition({1, 0, 0});
    // The tilt makes the later uneven scaling of the top act on a capsule that is not aligned with
    // the scaled axes.
    capsuleObject->transform()->SetLocalEulerAngles({0, 0, 30});

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes build on each other. After the box has moved to the spare object, turning the
    // spare must change its shape, and moving the arm must still leave the kept shape right.
    const Change changes[] = {
        {"nothing", [] {}},
        {"the top moves", [&] { top->transform()->SetPosition({0, 2, 0}); }},
        {"the top scales unevenly", [&] { top->transform()->SetLocalScale({1, 3, 0.5f}); }},
        {"the arm turns", [&] { arm->transform()->Rotate({0, 40, 10}); }},
        {"the box is teleported", [&] { boxObject->transform()->SetPosition({500, -20, 7}); }},
        {"the box grows", [&] { box->size = {2, 1, 4}; }},
        {"the sphere's radius and centre change", [&] {
             sphere->radius = 1.25f;
             sphere->center = {0, 1, 0};
         }},
        {"the capsule turns its axis", [&] { capsule->direction = 0; }},
        {"the capsule gets longer", [&] { capsule->height = 5; }},
        {"the box moves to another parent", [&] { boxObject->transform()->SetParent(spare->transform(), false); }},
        {"its new parent turns", [&] { spare->transform()->SetRotation(Quaternion::Euler(90, 0, 0)); }},
        {"its old parent moves", [&] { arm->transform()->SetLocalPosition({0, 0, 3}); }},
        {"the sphere is disabled and its object moved meanwhile", [&] {
             // The sphere is skipped by the check while it is off. The next entry enables it
             // without moving it, so a shape kept from before the move would show up there.
             sphere->SetEnabled(false);
             arm->transform()->SetLocalPosition({4, 0, 0});
         }},
        {"the sphere is enabled again", [&] { sphere->SetEnabled(true); }},
        {"the arm is deactivated, moved and activated", [&] {
             // Off, moved and on again between two steps: no step runs while the arm is inactive,
             // so physics cannot rely on having seen it gone.
             arm->SetActive(false);
             top->transform()->SetPosition({-3, 0, 0});
             arm->SetActive(true);
         }},
        {"the body moves on by itself", [] {}},
    };
    auto& physics = internal::PhysicsWorld::Of(world);
    for (const Change& c : changes) {
        c.apply();
        Step();
        for (const Collider* collider : {static_cast<Collider*>(sphere), static_cast<Collider*>(box),
                                         static_cast<Collider*>(capsule), static_cast<Collider*>(ball)})
            if (collider->IsActiveAndEnabled()) {
                // ShapeInUse gives the shape physics holds for this collider, and ShapeOf builds
                // one from the collider's current state. For the ball, equality also means that
                // the held shape is the one after the step's move.
                EXPECT_TRUE(SameShape(physics.ShapeInUse(*collider), internal::PhysicsWorld::ShapeOf(*collider)))
                    << c.what << ": " << collider->sceneObject()->GetName();
            }
    }
}

// Which body a collider belongs to is kept too, until the colliders, the bodies or the parents
// change; each change must show in the next step's contacts.
TEST_F(PhysicsTest, TheBodyAColliderBelongsToFollowsBodiesAndParents) {
    // Everything stays at the origin throughout, so the overlap does not change and each Enter or
    // Exit comes from a change in who owns the hand or in what is active.
    Make<SphereCollider>("pad", {0, 0, 0}, true);
    SceneObject* holder = world.CreateObject("holder");
    holder->AddComponent<ContactLog>();
    SceneObject* hand = world.CreateObject("hand", holder->transform());
    // The hand has no log yet, so the first contact shows the call that goes to the body's object
    // by itself.
    hand->AddComponent<SphereCollider>();
    EXPECT_EQ(Step(), Calls{}) << "scenery against scenery";

    Rigidbody* first = holder->AddComponent<Rigidbody>();
    EXPECT_EQ(Step(), (Calls{"pad:Enter:hand", "holder:Enter:pad"})) << "a body on the parent";
    hand->AddComponent<ContactLog>();
    const Calls enter{"pad:Enter:hand", "hand:Enter:pad", "holder:Enter:pad"};
    const Calls stay{"pad:Stay:hand", "hand:Stay:pad", "holder:Stay:pad"};
    const Calls exit{"pad:Exit:hand", "hand:Exit:pad"};  // the body is gone by then
    first->SetEnabled(false);
    EXPECT_EQ(Step(), exit) << "the body disabled";
    first->SetEnabled(true);
    EXPECT_EQ(Step(), enter) << "enabled again";
    // Added while the first body is enabled, so the hand keeps belonging to the first one.
    Rigidbody* second = holder->AddComponent<Rigidbody>();
    first->SetEnabled(false);
    EXPECT_EQ(Step(), exit) << "the first body, disabled, still hides the second one";
    // The destruction takes effect at the end of the next tick, so that step still finds the
    // disabled first body and stays silent; the step after it finds the second.
    Destroy(first);
    EXPECT_EQ(Step(), Calls{});
    EXPECT_EQ(Step(), enter) << "the first body destroyed: the second one takes the hand";
    hand->transform()->SetParent(nullptr);
    EXPECT_EQ(Step(), exit) << "the hand leaves the body";
    hand->transform()->SetParent(holder->transform());
    EXPECT_EQ(Step(), enter) << "and comes back";
    // The hand is a child of the holder and goes inactive with it, which leaves the pad as the one
    // listener.
    holder->SetActive(false);
    EXPECT_EQ(Step(), Calls{"pad:Exit:hand"});
    holder->SetActive(true);
    EXPECT_EQ(Step(), enter) << "the whole holder off and on";
    // The step before the frame's end still has the body, hence one more Stay. Unlike a destroyed
    // collider, a destroyed body brings its Exit in the following step, because the colliders live
    // on and the pair is judged again there.
    Destroy(second);
    EXPECT_EQ(Step(), stay);
    EXPECT_EQ(Step(), exit) << "no body left";
    EXPECT_EQ(Step(), Calls{}) << "no body left";
}

}  // namespace
}  // namespace engine
