/*
 * Drives the player through a simulated joystick and checks what follows: body velocity and
 * facing, the stack of carried items, drops into sales slots, and the parameters the animation
 * receives. Walking does the work, since items are picked up and dropped by touching them or
 * entering a slot, not by direct calls. Jumps take time, so the tests wait before they compare
 * final positions.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/animation_controller.h"
#include "engine/math/quaternion.h"
#include "game/trade/item_sales_slot.h"
#include "game/trade/item_stacker_animator_controller.h"
#include "trade_world.h"

namespace trade_test {
namespace {

using engine::HapticPattern;
using engine::Vector3;
using StorageYard::ItemSalesSlot;
using StorageYard::StorageItem;

class PlayerTest : public TradeWorld {};

// Half a joystick at speed 2 asks for 1 unit per second, and each step closes 0.2 of the gap: 0.2,
// then 0.2 + 0.2 * 0.8 = 0.36, then 0.36 + 0.2 * 0.64 = 0.488.
TEST_F(PlayerTest, TheBodyEasesTowardTheJoystickAndStopsAtOnceOnRelease) {
    AddPlayer({0, 0, 0});
    player->moveSpeed = 2;  // the component's defaults
    player->velocityLerp = 0.2f;
    engine::Rigidbody* body = player->Rigidbody();
    Hold({0.5f, 0});
    Frames(1);  // published at the end of this frame
    ASSERT_EQ(body->velocity, Vector3::zero);
    std::vector<float> speeds;
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        speeds.push_back(body->velocity.x);
        EXPECT_NEAR(body->velocity.y, 0, 1e-6f);
        EXPECT_NEAR(body->velocity.z, 0, 1e-6f);
    }
    EXPECT_NEAR(speeds[0], 0.2f, 1e-4f);
    EXPECT_NEAR(speeds[1], 0.36f, 1e-4f);
    EXPECT_NEAR(speeds[2], 0.488f, 1e-4f);
    const engine::Quaternion facing = player->transform()->rotation();
    // Turning does not lag like the speed: the body already faces right while it moves at less
    // than half the requested speed.
    EXPECT_NEAR(engine::Quaternion::Angle(facing, engine::Quaternion::LookRotation(Vector3::right)), 0, 0.5f);

    Release();
    // One frame publishes the release and the next applies it. The velocity must then be exactly
    // zero, since stopping is not eased.
    Frames(2);
    EXPECT_EQ(body->velocity, Vector3::zero) << "no drift after the finger lifts";
    EXPECT_NEAR(engine::Quaternion::Angle(player->transform()->rotation(), facing), 0, 0.01f)
        << "keeps facing its last direction";
}

// Three items touched in a row stack in that order, each seated on the heights below it.
TEST_F(PlayerTest, ItemsStackInTheOrderTouchedOnTheHeightsBelowThem) {
    AddPlayer({0, 0, 0});
    StorageItem* a = AddItem("A", {0, 0, 2}, 1.0f);
    StorageItem* b = AddItem("B", {0, 0, 3.5f}, 0.5f);
    StorageItem* c = AddItem("C", {0, 0, 5}, 2.0f);
    int pickedEvents = 0;
    StorageItem::OnItemPickedUp.Add([&](StorageItem*) { ++pickedEvents; });

    WalkTo({0, 0, 5.5f});
    Seconds(0.6f);  // the last jump lands
    ASSERT_EQ(stacker->items.size(), 3u);
    EXPECT_EQ(stacker->items[0].Get(), a);
    EXPECT_EQ(stacker->items[1].Get(), b);
    EXPECT_EQ(stacker->items[2].Get(), c);
    EXPECT_FLOAT_EQ(stacker->stackHeight, 3.5f);
    // Each seat is the sum of the heights below it: 0, then 1.0, then 1.0 + 0.5 = 1.5. The top
    // item's 2.0 brings stackHeight to 3.5.
    const float seats[] = {0.0f, 1.0f, 1.5f};
    for (int i = 0; i < 3; ++i) {
        StorageItem* item = stacker->items[static_cast<size_t>(i)].Get();
        EXPECT_TRUE(item->pickedUp);
        // Seats are local to the stacker, so they hold wherever the player has walked.
        EXPECT_EQ(item->transform()->parent(), stacker->transform());
        EXPECT_NEAR(item->transform()->localPosition().y, seats[i], 1e-5f) << item->GetName();
        EXPECT_NEAR(item->transform()->localPosition().x, 0, 1e-5f);
        EXPECT_NEAR(item->transform()->localPosition().z, 0, 1e-5f);
    }
    EXPECT_EQ(pickedEvents, 3);
    // One impact for each pick-up; landing on the stack adds none.
    EXPECT_EQ(Count(haptics->patterns(), HapticPattern::LightImpact), 3);
}

// Slot entries drop one top item each, never onto an occupied slot and never from an empty stack;
// a dropped item is never picked up again.
TEST_F(PlayerTest, SlotsTakeTheTopItemOnlyWhenFreeAndDroppedItemsStayDown) {
    AddPlayer({0, 0, 0});
    ItemSalesSlot* emptyStackSlot = Spawn("trade/SalesSlot", {-3, 0, -3})->GetComponent<ItemSalesSlot>();
    WalkTo({-3, 0, -3});  // nothing carried yet
    EXPECT_FALSE(emptyStackSlot->Occupied());
    WalkTo({0, 0, 0});

    AddItem("Low", {0, 0, 2}, 1.0f);
    StorageItem* top = AddItem("Top", {0, 0, 3}, 2.0f);
    WalkTo({0, 0, 3.2f});
    Seconds(0.6f);
    ASSERT_EQ(stacker->items.size(), 2u);

    ItemSalesSlot* slot = Spawn("trade/SalesSlot", {4, 0, 3})->GetComponent<ItemSalesSlot>();
    // Must be cleared before the drop, because a buyer would take the item and free the slot that
    // the later steps need occupied.
    slot->buyerTemplate = nullptr;  // no buyer comes: the slot stays occupied
    WalkTo({4, 0, 3});
    ASSERT_EQ(slot->item.Get(), top);
    EXPECT_EQ(stacker->items.size(), 1u);
    // The stack was 1 + 2 = 3 high; dropping the 2.0 item leaves 1. The slot's claim and the stack
    // are checked before the wait, the resting position only after the jump.
    EXPECT_FLOAT_EQ(stacker->stackHeight, 1.0f);
    Seconds(0.6f);
    EXPECT_EQ(top->transform()->parent(), slot->transform());
    EXPECT_NEAR(top->transform()->localPosition().magnitude(), 0, 1e-5f) << "landed on the slot";

    WalkTo({4, 0, 6});  // out and back in: the slot is occupied, nothing more drops
    WalkTo({4, 0, 3});
    EXPECT_EQ(stacker->items.size(), 1u);
    EXPECT_EQ(slot->item.Get(), top);
    EXPECT_EQ(top->transform()->parent(), slot->transform()) << "touched again on the slot, not picked up";
}

TEST_F(PlayerTest, TheAnimationHearsTheSpeedAndWhetherAnythingIsCarried) {
    AddPlayer({0, 0, 0});
    auto* animator = player->GetComponent<engine::AnimationController>();
    ASSERT_NE(animator, nullptr);
    Frames(1);
    EXPECT_FLOAT_EQ(animator->GetFloat("MoveSpeed"), 0.0f);
    EXPECT_FALSE(animator->GetBool("Carrying"));

    Hold({0, 1});
    // After a second the easing has levelled off, so neighbouring steps cover nearly the same
    // distance and one step can stand for the speed.
    Seconds(1.0f);
    const Vector3 before = player->transform()->position();
    Frames(1);
    const float walked = (player->transform()->position() - before).magnitude();
    Frames(1);  // the feed reports the step it has just seen
    EXPECT_NEAR(animator->GetFloat("MoveSpeed"), walked / kStep, 0.05f);
    // Rules out a match in which both the walked distance and the reported speed are near zero.
    EXPECT_GT(animator->GetFloat("MoveSpeed"), 1.0f);

    // The joystick is still held, so the player walks into the item by itself.
    AddItem("Ahead", player->transform()->position() + Vector3(0, 0, 1.0f), 1.0f);
    Frames(10);
    EXPECT_TRUE(animator->GetBool("Carrying"));
    Release();
}

}  // namespace
}  // namespace trade_test
