/*
 * Checks how the camera rig follows its target and how a sales area decides what that target is.
 * The rig closes part of the remaining gap on each step, and the area's trigger swaps the rig's
 * target between the area's own camera point and the player. No test hands the rig to the area, so
 * the swap has to reach it without a reference set here.
 */
#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/trade/camera_system.h"
#include "game/trade/sales_area.h"
#include "trade_world.h"

namespace trade_test {
namespace {

using engine::Vector3;
using StorageYard::CameraSystem;
using StorageYard::SalesArea;

class CameraTest : public TradeWorld {
protected:
    CameraSystem* Rig(Vector3 at) {
        engine::SceneObject* rig = Spawn("trade/CameraRig", at);
        return rig->GetComponent<CameraSystem>();
    }
    // A body with a trigger on `layer`, moved by hand.
    engine::Transform* Body(Vector3 at, int layer) {
        // The scope holds back creation until it closes, so layer, position, body and trigger are
        // complete before the object comes alive at its final place.
        engine::World::ConstructionScope scope(*world);
        engine::SceneObject* o = world->CreateObject("Body");
        o->SetLayer(layer);
        o->transform()->SetPosition(at);
        o->AddComponent<engine::Rigidbody>()->isKinematic = true;
        auto* c = o->AddComponent<engine::SphereCollider>();
        c->isTrigger = true;
        c->radius = 0.3f;
        return o->transform();
    }
};

TEST_F(CameraTest, TheRigCoversATenthOfTheWayEachPhysicsStepWithoutTurning) {
    CameraSystem* rig = Rig({0, 0, 0});
    engine::Transform* target = world->CreateObject("Target")->transform();
    target->SetPosition({10, 0, 0});
    rig->target = target;
    rig->transform()->SetEulerAngles({0, 30, 0});
    const engine::Quaternion turned = rig->transform()->rotation();
    Frames(1);
    // Each step covers a tenth of the gap that is left: 0 + 0.1 * 10 = 1, then 1 + 0.1 * 9 = 1.9,
    // which leaves 8.1.
    EXPECT_NEAR(rig->transform()->position().x, 1.0f, 1e-5f);
    Frames(1);
    EXPECT_NEAR(rig->transform()->position().x, 1.9f, 1e-5f);
    EXPECT_NEAR((target->position() - rig->transform()->position()).magnitude(), 8.1f, 1e-5f);
    EXPECT_EQ(rig->transform()->rotation(), turned);
}

// The player walking in frames the sales area; walking out frames the player again.
TEST_F(CameraTest, TheSalesAreaFramesItselfWhileThePlayerIsInside) {
    CameraSystem* rig = Rig({0, 0, 8});
    AddPlayer({0, 0, 8});
    rig->player = player->transform();
    rig->SetTargetToPlayer();
    SalesArea* area = Spawn("trade/SalesArea", {0, 0, 0})->GetComponent<SalesArea>();
    int entered = 0;
    area->onEnter.AddListener([&] { ++entered; });

    WalkTo({0, 0, 0});
    EXPECT_EQ(rig->target.Get(), area->cameraTarget.Get());
    // Only a lower bound: the test does not pin how often one walk inside raises the event.
    EXPECT_GE(entered, 1);
    WalkTo({0, 0, 8});
    EXPECT_EQ(rig->target.Get(), player->transform());
}

TEST_F(CameraTest, EveryExitSwitchesBackAndOtherLayersAreIgnored) {
    CameraSystem* rig = Rig({0, 0, 0});
    engine::Transform* home = world->CreateObject("Home")->transform();
    rig->player = home;
    rig->SetTargetToPlayer();
    SalesArea* area = Spawn("trade/SalesArea", {0, 0, 0})->GetComponent<SalesArea>();
    const int playerLayer = 8;

    engine::Transform* stranger = Body({0, 0.5f, 0}, 12);
    Frames(2);
    EXPECT_EQ(rig->target.Get(), home) << "a buyer's layer does not switch the camera";

    engine::Transform* first = Body({1, 0.5f, 0}, playerLayer);
    engine::Transform* second = Body({-1, 0.5f, 0}, playerLayer);
    Frames(2);
    EXPECT_EQ(rig->target.Get(), area->cameraTarget.Get());
    // Only the first body leaves; the second stays at x = -1. The area keeps no count of who is
    // inside, so a single exit is enough to switch back.
    first->SetPosition({0, 0.5f, 20});
    Frames(2);
    EXPECT_EQ(rig->target.Get(), home) << "switched back although the second is still inside";
    (void)second;
    (void)stranger;
}

}  // namespace
}  // namespace trade_test
