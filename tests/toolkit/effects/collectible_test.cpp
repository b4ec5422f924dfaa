/*
 * Runs a pickup and a player through physics steps in a small world. The pickup has a trigger
 * sphere; when the player, which carries a collector component, comes into reach, the pickup is
 * either collected at once or flies towards it, and onCollected runs at collection. The tests
 * steer by placing the player and then ticking, because an overlap is noticed only when physics
 * steps.
 */
#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "toolkit/effects/collectible.h"

namespace DrovaneTools::Effects {
namespace {

using engine::Vector3;

class Collector : public engine::Component, public ICollecter {
public:
    // Left empty because the tests count collections through onCollected.
    void Collect(Collectible&) override {}
    Vector3 Position() const override { return transform()->position(); }
};

class CollectibleTest : public ::testing::Test {
protected:
    CollectibleTest() {
        pickup = world.CreateObject("Pickup")->AddComponent<Collectible>();
        pickup->onCollected.push_back([this] { ++collected; });
        player = world.CreateObject("Player");
        // Starts out of the trigger's reach, so nothing is collected until a test moves the player
        // closer.
        player->transform()->SetPosition({3, 0, 0});
        // Kinematic, so the player stays where a test puts it and is not moved by forces.
        player->AddComponent<engine::Rigidbody>()->isKinematic = true;
        player->AddComponent<engine::SphereCollider>()->radius = 0.1f;
        player->AddComponent<Collector>();
    }
    Vector3 Where() const { return pickup->transform()->position(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Tick(0.02f);
    }
    engine::World world;
    Collectible* pickup = nullptr;
    engine::SceneObject* player = nullptr;
    int collected = 0;
};

TEST_F(CollectibleTest, InitialisationMakesTheTriggerAndNamesThePickup) {
    // Set before the first frame, in which the trigger collider is made with this radius.
    pickup->radius = 1.5f;
    Frames(1);
    ASSERT_TRUE(pickup->col);
    EXPECT_TRUE(pickup->col->isTrigger);
    EXPECT_EQ(pickup->col->radius, 1.5f);
    EXPECT_EQ(pickup->sceneObject()->GetName(), "Collectible");
    EXPECT_NEAR(pickup->acceleration.Evaluate(0.5f), 0.5f, 1e-4f);
    EXPECT_EQ(pickup->acceleration.Evaluate(0.0f), 0.0f);
}

TEST_F(CollectibleTest, ALerpPickupFliesFasterAsItNearsAndStopsWhenTheCollectorLeaves) {
    pickup->mode = Collectible::Mode::LERP;
    pickup->speed = 4;
    Frames(1);
    player->transform()->SetPosition({0.8f, 0, 0});
    Frames(2);
    ASSERT_NE(pickup->collecter(), nullptr);
    // Three positions one frame apart give two distances, b - a and c - b; the second must be
    // larger for the pickup to be speeding up.
    const float a = Where().x;
    Frames(1);
    const float b = Where().x;
    Frames(1);
    const float c = Where().x;
    EXPECT_GT(b - a, 0.0f) << "towards the collector";
    EXPECT_GT(c - b, b - a) << "faster as it gets closer";

    player->transform()->SetPosition({10, 0, 0});
    Frames(2);
    EXPECT_EQ(pickup->collecter(), nullptr);
    // Sampled after the collector was dropped, so ten more frames must leave exactly this
    // position.
    const Vector3 stopped = Where();
    Frames(10);
    EXPECT_EQ(Where(), stopped) << "it stays where it is";
    EXPECT_EQ(collected, 0);

    // Placed relative to where the pickup stopped, since it has already left the origin. The 100
    // frames give it 2 s to arrive.
    player->transform()->SetPosition(stopped + Vector3(0.5f, 0, 0));
    Frames(100);
    EXPECT_EQ(collected, 1) << "collected within the distance threshold";
}

TEST_F(CollectibleTest, AnInstantPickupIsCollectedOnceAndGoes) {
    Frames(1);
    engine::Ref<Collectible> ref(pickup);
    player->transform()->SetPosition({0.5f, 0, 0});
    // With steps of 0.02 this frame has about five chances to notice the overlap, yet the pickup
    // must count once.
    world.Tick(0.1f);  // several physics steps in one frame
    world.Tick(0.02f);
    EXPECT_EQ(collected, 1);
    EXPECT_FALSE(ref);
}

TEST_F(CollectibleTest, VisualsAreReplacedAndSitOnThePickup) {
    Frames(1);
    engine::SceneObject* first = world.CreateObject("First");
    first->transform()->SetPosition({4, 4, 4});
    pickup->SetVisuals(first);
    EXPECT_EQ(first->transform()->parent(), pickup->transform());
    // The visual came from (4, 4, 4), so a zero local position shows that it was moved onto the
    // pickup and not merely given a new parent.
    EXPECT_EQ(first->transform()->localPosition(), Vector3::zero);
    engine::Ref<engine::SceneObject> old(first);
    pickup->SetVisuals(world.CreateObject("Second"));
    world.Tick(0.02f);
    EXPECT_FALSE(old) << "the old visual is destroyed";
    EXPECT_EQ(pickup->visuals->GetName(), "Second");
    // Passing null leaves the pickup without a visual.
    pickup->CreateVisuals(nullptr);
    EXPECT_FALSE(pickup->visuals);
}

}  // namespace
}  // namespace DrovaneTools::Effects
