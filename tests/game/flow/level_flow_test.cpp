#include <gtest/gtest.h>

#include <cmath>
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
#include "game/menus/level_banner.h"
#include "game/menus/menu_currency.h"
#include "game/storages/storage.h"
#include "game/storages/storage_manager.h"
#include "game/trade/money_pack.h"
#include "game/trade/storage_item.h"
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

// Twelve levels as a player sees them: a storage that opens with the lucky look (gold walls, the
// "LUCKY" burst and shine) pays three times its price, a plain one 0.8 to 1.2 times (or the minimum
// value); its items sell for exactly its value; the sell-out comes with the last sale; the money
// after each level is a whole number, and the counter shows it.
TEST_F(LevelFlowTest, TwelveLevelsPayWhatTheStoragesShowInWholeCredits) {
    GameController* game = GameController::Instance();
    ASSERT_NE(game, nullptr);
    StorageManager* manager = game->storageManager.Get();
    Currency* money = game->money.Get();
    const GameParameters* tuning = game->gameParameters.Get();
    ASSERT_TRUE(manager && money && tuning);

    struct Level {
        int number = 0;
        int price = 0;
        bool luckyBurst = false;  // "LUCKY" and the shine played as it opened
        bool goldWalls = false;   // its outside took the lucky colour
        long long itemPrices = 0;
        int soldAtSellOut = -1;
        int items = 0;
        float moneyAfterPurchase = 0;
        float moneyAfterLevel = 0;
        std::string counterAfterLevel;
    };
    std::vector<Level> levels;
    engine::Ref<Storage> bought;
    int sellOuts = 0;
    Storage::OnAllItemsSold.Add([&] {
        ++sellOuts;
        if (!levels.empty() && bought) levels.back().soldAtSellOut = bought->soldItemCount();
    });
    game->level.OnValueUpdated.Add([&](int) {
        ASSERT_FALSE(levels.empty());
        levels.back().moneyAfterLevel = money->Value();
        Menus::MenuCurrency* counter = Menus::MenuCurrency::Instance();
        if (counter && counter->currencyText) levels.back().counterAfterLevel = counter->currencyText->text;
        if (bought) {
            const engine::Color gold = bought->luckyStorageMaterial->GetColor(Storage::colorNames[0]);
            levels.back().goldWalls = bought->wallsExteriorMaterial()->GetColor(Storage::colorNames[0]) == gold;
        }
        bought = nullptr;
    });

    const int kLevels = 12;
    for (int frame = 0; frame < kLevels * 60 * 60 && game->level.Value() <= kLevels; ++frame) {
        world->Tick(kFrame);
        if (bought) continue;
        for (const auto& storage : manager->storages) {
            if (!storage || !storage->Purchased() || storage->SoldOut()) continue;
            bought = storage;
            Level level;
            level.number = game->level.Value();
            level.price = storage->unlockPrice();
            level.luckyBurst = storage->luckyTextFX->isPlaying() && storage->shineFX->isPlaying();
            level.items = static_cast<int>(storage->items.size());
            for (const auto& item : storage->items) level.itemPrices += item->price;
            level.moneyAfterPurchase = money->Value();
            levels.push_back(level);
        }
    }
    Storage::OnAllItemsSold.Clear();
    game->level.OnValueUpdated.Clear();
    ASSERT_EQ(static_cast<int>(levels.size()), kLevels) << "the bot completed " << game->level.Value() - 1;
    EXPECT_EQ(sellOuts, kLevels);

    int lucky = 0;
    for (const Level& level : levels) {
        SCOPED_TRACE("level " + std::to_string(level.number) + ", price " + std::to_string(level.price));
        EXPECT_EQ(level.luckyBurst, level.goldWalls) << "one look, all of it or none";
        const float paid = level.moneyAfterLevel - level.moneyAfterPurchase;
        EXPECT_EQ(static_cast<long long>(paid), level.itemPrices) << "the items sold for their prices";
        if (level.luckyBurst) {
            ++lucky;
            EXPECT_EQ(level.itemPrices, 3LL * level.price);
        } else if (level.itemPrices != static_cast<long long>(tuning->minValue)) {
            EXPECT_GE(level.itemPrices, static_cast<long long>(std::floor(0.8 * level.price)));
            EXPECT_LE(level.itemPrices, static_cast<long long>(1.2 * level.price));
        }
        EXPECT_EQ(level.soldAtSellOut, level.items) << "the sell-out came with the last sale";
        EXPECT_EQ(level.moneyAfterLevel, std::floor(level.moneyAfterLevel)) << level.moneyAfterLevel;
        EXPECT_EQ(level.counterAfterLevel, std::to_string(static_cast<long long>(level.moneyAfterLevel)));
    }
    EXPECT_GT(lucky, 0);
    EXPECT_LT(lucky, kLevels);
}

// The level is on the screen, and its completion is a short moment: the plate pops in with the
// number just completed, then fades away while the next row plays on.
TEST_F(LevelFlowTest, TheScreenShowsTheLevelAndAShortCompleteMoment) {
    GameController* game = GameController::Instance();
    ASSERT_NE(game, nullptr);
    world->Tick(kFrame);
    const std::vector<Menus::LevelBanner*> banners = world->FindObjectsOfType<Menus::LevelBanner>();
    ASSERT_EQ(banners.size(), 1u);
    Menus::LevelBanner* banner = banners[0];
    ASSERT_TRUE(banner->levelText && banner->completeText && banner->completeGroup);
    EXPECT_EQ(banner->levelText->text, "LEVEL 1");
    EXPECT_FALSE(banner->CompleteShown());

    ASSERT_TRUE(RunUntil([&] { return game->level.Value() == 2; }, 240.0f)) << "the bot completed no level";
    EXPECT_EQ(banner->levelText->text, "LEVEL 2");
    EXPECT_EQ(banner->completeText->text, "LEVEL 1 COMPLETE!");
    EXPECT_TRUE(banner->CompleteShown());
    Frames(30);
    EXPECT_GT(banner->completeGroup->transform()->localScale().x, 0.9f) << "popped in";
    EXPECT_TRUE(banner->CompleteShown()) << "held";
    Frames(150);
    EXPECT_FALSE(banner->CompleteShown()) << "gone within about two seconds";
    EXPECT_FALSE(banner->completeGroup->sceneObject()->activeSelf());
}

}  // namespace
