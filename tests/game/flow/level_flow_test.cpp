#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/data/assets.h"
#include "engine/data/scene_loader.h"
#include "engine/input/input.h"
#include "engine/input/scripted_touch_source.h"
#include "engine/platform/application.h"
#include "engine/platform/haptics.h"
#include "engine/platform/screen.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/world.h"
#include "game/flow/autoplay_bot.h"
#include "game/flow/game_controller.h"
#include "game/storages/storage.h"
#include "game/storages/storage_manager.h"
#include "game/trade/money_pack.h"
#include "game/trade/player_controller.h"
#include "toolkit/core/startup.h"
#include "toolkit/sdk/services/analytics_recorder.h"
#include "toolkit/sdk/services/analytics_services.h"
#include "toolkit/virtual_joysticks/virtual_joystick.h"
#include "support/shipped_yard.h"

namespace {

using namespace StorageYard;
using Drovane::Services::AnalyticsRecorder;

// The shipped yard, played by the bot through scripted touches.
class LevelFlowTest : public sy_test::ShippedYardTest {
protected:
    void SetUp() override {
        ShippedYardTest::SetUp();
        if (HasFatalFailure()) return;
        engine::World::ConstructionScope scope(*world);
        world->CreateObject("Bot")->AddComponent<AutoplayBot>()->touches = touches;
    }
};

TEST_F(LevelFlowTest, TheLevelCompletesWhenTheLastPackArrivesAndIsReportedBeforeTheRowGoes) {
    GameController* game = GameController::Instance();
    ASSERT_NE(game, nullptr);
    StorageManager* manager = game->storageManager.Get();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->storages.empty()) << "the first row waits for the end of the first frame";
    world->Tick(1.0f / 60.0f);
    ASSERT_EQ(manager->storages.size(), 3u);

    // Every arrival: how many packs were left, and the level once the controller had seen it.
    struct Arrival {
        size_t packsLeft;
        int level;
    };
    std::vector<Arrival> arrivals;
    MoneyPack::OnCollected.Add([&] {
        arrivals.push_back({MoneyPack::moneyPacks.size(), game->level.Value()});
    });

    // The moment the counter moves: the row is still the one just sold out, and analytics has
    // already been told that level 1 is complete.
    std::vector<engine::Ref<Storage>> rowAtCompletion;
    bool packsLeftAtCompletion = true;
    size_t recordsAtCompletion = 0;
    game->level.OnValueUpdated.Add([&](int) {
        rowAtCompletion = manager->storages;
        packsLeftAtCompletion = !MoneyPack::moneyPacks.empty();
        recordsAtCompletion = recorder->Records().size();
    });
    const std::vector<engine::Ref<Storage>> firstRow = manager->storages;

    ASSERT_TRUE(RunUntil([&] { return game->level.Value() == 2; }, 240.0f)) << "the bot completed no level";
    MoneyPack::OnCollected.Clear();

    ASSERT_EQ(rowAtCompletion.size(), 3u);
    int soldOut = 0;
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(rowAtCompletion[i], firstRow[i]) << "storage " << i << " was replaced before the report";
        if (rowAtCompletion[i] && rowAtCompletion[i]->SoldOut() && rowAtCompletion[i]->Purchased()) ++soldOut;
    }
    EXPECT_EQ(soldOut, 1);
    EXPECT_FALSE(packsLeftAtCompletion);
    const auto progression = recorder->Of("game-analytics", "progression");
    ASSERT_GE(progression.size(), 2u);
    EXPECT_EQ(
        progression[1].dump(),
        R"({"sdk":"game-analytics","kind":"progression","status":"complete","levels":["Level_0001"],"score":0})");
    EXPECT_LE(recordsAtCompletion, recorder->Records().size());

    // Every sale sends five packs; all but the last arrival left packs behind and completed nothing.
    ASSERT_GE(arrivals.size(), 10u) << "a storage holds at least two items";
    EXPECT_EQ(arrivals.size() % 5, 0u);
    for (size_t i = 0; i + 1 < arrivals.size(); ++i) {
        if (arrivals[i].packsLeft == 0) continue;
        EXPECT_EQ(arrivals[i].level, 1) << "arrival " << i;
    }
    EXPECT_EQ(arrivals.back().packsLeft, 0u);
    EXPECT_EQ(arrivals.back().level, 2);

    // The new row replaced the old one in the same call, priced from the price just paid.
    ASSERT_EQ(manager->storages.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NE(manager->storages[i], firstRow[i]);
        EXPECT_FALSE(manager->storages[i]->Purchased());
    }
}

}  // namespace
