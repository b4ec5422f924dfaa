/*
 * Plays purchases from end to end: a scripted finger moves a joystick, the joystick walks the
 * player, and the tests read back money, haptics and storage state. SetUp instantiates the storage
 * row and the player, then links them with the money and tuning assets through a GameController.
 * The tests let the row land, walk to a pad with WalkTo, which steers through Hold and lets go
 * through Release, and then wait in frames of kStep. The finger state is shared through the
 * holding flag, so presses and lifts should go through those helpers.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/data/assets.h"
#include "engine/data/object_template.h"
#include "engine/platform/haptics.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/game_controller.h"
#include "game/storages/storage_manager.h"
#include "game/trade/item_stacker.h"
#include "game/trade/player_controller.h"
#include "game/trade/storage_item.h"
#include "support/touch_world.h"
#include "toolkit/virtual_joysticks/virtual_joystick.h"

namespace {

using engine::HapticPattern;
using engine::Vector3;
using namespace StorageYard;

constexpr float kStep = 0.02f;

// The authored row, the shipped tuning and the authored player, walked by scripted touches on the
// joystick: the storages as a player meets them.
class StoragePlayTest : public sy_test::TouchWorldTest {
protected:
    // The preference store, random seed and haptics recorder go in before the base set-up and
    // before any object is made, so whatever reads them at creation already sees the test's own.
    // The memory store starts empty, which makes this a fresh install.
    void SetUp() override {
        engine::Prefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
        engine::Random::InitState(11);
        haptics = std::make_shared<engine::RecordingHaptics>();
        engine::Haptics::Install(haptics);
        TouchWorldTest::SetUp();
        AddTouchHandler();
        // The scope lasts to the end of SetUp, so the joystick, money, manager and player links
        // are all assigned before it closes.
        engine::World::ConstructionScope scope(*world);
        engine::SceneObject* canvas = world->CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::SceneObject* stick = world->CreateObject("Joystick", canvas->transform());
        stick->AddComponent<engine::RectTransform>();
        joystick = stick->AddComponent<DrovaneTools::VirtualJoysticks::VirtualJoystick>();

        manager = engine::Assets::LoadTemplate("storages/StorageRow")
                      ->Instantiate<StorageManager>({0, 0, 0}, engine::Quaternion::identity);
        engine::SceneObject* body = engine::Assets::LoadTemplate("trade/Player")
                                        ->Instantiate({0, 0, -7}, engine::Quaternion::identity);
        player = body->GetComponent<PlayerController>();
        player->joystick = joystick;
        stacker = body->GetComponentInChildren<ItemStacker>();
        auto* game = world->CreateObject("Game")->AddComponent<GameController>();
        game->money = engine::Assets::Load<Currency>("Money");
        game->gameParameters = engine::Assets::Load<GameParameters>("GameParameters");
        game->storageManager = manager;
        game->player = player;
        money = game->money;
    }
    // The finger is lifted first, while the base fixture's touch source is still there. The
    // process-wide haptics, assets and preferences are reset after the world's own tear-down, so
    // nothing carries over to the next test.
    void TearDown() override {
        Release();
        TouchWorldTest::TearDown();
        engine::Haptics::Install(nullptr);
        engine::Assets::Clear();
        engine::Prefs::SetStore(nullptr);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Tick(kStep);
    }
    // Pushes the stick by `input`, where length 1 is one full movement radius: {1, 0} puts the
    // finger one radius to the right of kFinger. A new press gets a tick of its own before the
    // move, so that the touch begins at the centre. The move itself is not ticked; the caller has
    // to do that.
    void Hold(engine::Vector2 input) {
        const float radius = joystick->movementRadius * DrovaneTools::VirtualJoysticks::VirtualJoystick::PxPerCm();
        if (!holding) {
            source->Down(0, kFinger);
            world->Tick(kStep);
            holding = true;
        }
        source->Move(0, kFinger + input * radius);
    }
    // Does nothing without a finger down, so it can be called at any time. The lift is seen at the
    // next tick.
    void Release() {
        if (!holding) return;
        source->Up(0, kFinger);
        holding = false;
    }
    // Walks with the joystick until the player is within `tolerance` of `target` on the ground.
    bool WalkTo(Vector3 target, float tolerance = 0.2f) {
        // 800 frames of 0.02 s give up after 16 seconds of walking, so a blocked player fails the
        // call instead of hanging the test.
        for (int i = 0; i < 800; ++i) {
            Vector3 d = target - player->transform()->position();
            d.y = 0;
            if (d.magnitude() < tolerance) {
                Release();
                // Two frames let the lifted finger take effect before the caller goes on.
                Frames(2);
                return true;
            }
            // A unit direction means full deflection at any distance; ground x and z map to the
            // stick's x and y.
            const Vector3 n = d.normalized();
            Hold({n.x, n.z});
            world->Tick(kStep);
        }
        Release();
        return false;
    }
    int Played(HapticPattern pattern) const {
        int n = 0;
        for (HapticPattern p : haptics->patterns()) n += p == pattern;
        return n;
    }

    static constexpr engine::Vector2 kFinger{540.0f, 500.0f};
    engine::LogCapture log;
    std::shared_ptr<engine::RecordingHaptics> haptics;
    DrovaneTools::VirtualJoysticks::VirtualJoystick* joystick = nullptr;
    StorageManager* manager = nullptr;
    PlayerController* player = nullptr;
    ItemStacker* stacker = nullptr;
    Currency* money = nullptr;
    // True between a Down and its Up; Hold and Release keep it in step with the touch source.
    bool holding = false;
};

// Standing still on a pad for two seconds buys its storage; the other pads go; walking in picks
// the items up and ends the pick-up tutorial.
TEST_F(StoragePlayTest, StandingOnAPadBuysTheStorageAndItsItemsCanBeCarriedOut) {
    Frames(70);  // the first row is spawned after the first frame and drops for a second
    ASSERT_EQ(manager->storages.size(), 3u);
    Storage* storage = manager->storages[1];
    UnlockArea* pad = storage->unlockArea;
    ASSERT_EQ(storage->unlockPrice(), 100) << "a fresh install's first row costs the money held";

    // Drops earlier pulses, so the count below covers just this approach and wait.
    haptics->Clear();
    ASSERT_TRUE(WalkTo(pad->transform()->position(), 0.3f));
    EXPECT_FALSE(storage->Purchased());
    // One second here and 1.4 more below: the first stop falls inside the two-second wait, the
    // second past it.
    Frames(50);
    EXPECT_TRUE(pad->timerDisplayed()) << "the ring grows in while the player stands still";
    EXPECT_GT(pad->timerForeground->fillAmount, 0.1f);
    Frames(70);
    ASSERT_TRUE(storage->Purchased()) << "stood " << pad->stayDuration();
    EXPECT_EQ(money->Value(), 0.0f);
    EXPECT_EQ(Played(HapticPattern::Selection), 1 + 9) << "the entry and nine ticks";
    EXPECT_TRUE(UnlockArea::unlockAreaFTUEComplete.Value());
    EXPECT_FALSE(manager->storages[0]->unlockArea->sceneObject()->activeInHierarchy());
    EXPECT_FALSE(manager->storages[2]->unlockArea->sceneObject()->activeInHierarchy());

    // In through the opened door, over every item.
    Frames(30);
    for (const auto& item : storage->items) {
        // Walking to one item can sweep up others on the way, so those are skipped. The result of
        // WalkTo is not checked here; the next loop proves that each item was reached.
        if (item->pickedUp) continue;
        WalkTo(item->transform()->position(), 0.25f);
    }
    for (const auto& item : storage->items) EXPECT_TRUE(item->pickedUp) << item->GetName();
    EXPECT_EQ(stacker->items.size(), storage->items.size());
    EXPECT_TRUE(Storage::itemPickUpFTUEComplete.Value());
    Frames(30);
    EXPECT_EQ(storage->pickUpFTUEDisplay->GetComponent<engine::CanvasGroup>()->alpha, 0.0f);
}

// A pad the player cannot afford does nothing, however long the player stands on it.
TEST_F(StoragePlayTest, APadThePlayerCannotAffordNeverOpens) {
    Frames(70);
    // Lowered after the row was priced, so the price stays at 100 while the player holds 40.
    money->SetValue(40);
    Storage* storage = manager->storages[0];
    ASSERT_EQ(storage->unlockPrice(), 100);
    haptics->Clear();
    ASSERT_TRUE(WalkTo(storage->unlockArea->transform()->position(), 0.3f));
    // Four seconds, twice the wait that would buy an affordable storage.
    Frames(200);
    EXPECT_FALSE(storage->Purchased());
    EXPECT_FALSE(storage->unlockArea->timerDisplayed());
    EXPECT_EQ(money->Value(), 40.0f);
    EXPECT_EQ(Played(HapticPattern::Selection), 0);
}

}  // namespace
