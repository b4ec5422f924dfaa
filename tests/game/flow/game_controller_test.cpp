/*
 * Exercises the game controller with a currency and analytics but no yard: how it sets the
 * starting money, what it reports when a level starts and completes, and how it gathers leftover
 * packs. Each MakeController call stands for one run of the program: the old world is dropped, a
 * new one is set up, and the stored preferences and the money asset carry over. Tests therefore
 * write preferences before the call and read reports or balances after it.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/assets.h"
#include "engine/platform/application.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/world.h"
#include "game/flow/currency.h"
#include "game/flow/game_controller.h"
#include "game/storages/storage.h"
#include "game/trade/money_pack.h"
#include "game/trade/player_controller.h"
#include "tests/toolkit/sdk/analytics_fixture.h"
#include "toolkit/sdk/sdk_setup.h"

namespace {

using StorageYard::Currency;
using StorageYard::GameController;

// The currency's id is also the preference key its amount is stored under.
constexpr const char* kMoneyId = "5d1c7a2e-9b40-4f3e-8a61-0c2b9d4e7f18";

// A controller with only its money: the parts of the level loop that report and count.
class GameControllerTest : public AnalyticsTests::AnalyticsFixture {
protected:
    void SetUp() override {
        AnalyticsFixture::SetUp();
        auto currency = std::make_unique<Currency>();
        currency->internalId = kMoneyId;
        currency->startValue = 100;
        currency->OnAfterDeserialize();
        // The asset store takes ownership; the raw pointer stays good until Assets::Clear.
        money = static_cast<Currency*>(engine::Assets::Add("Money", std::move(currency)));
    }
    void TearDown() override {
        // The controller in this world points at the money, so the world goes before the assets
        // that own it.
        world.reset();
        engine::Assets::Clear();
        AnalyticsFixture::TearDown();
    }
    // A controller returned by an earlier call is gone once this runs, as its world is destroyed.
    GameController* MakeController() {
        // Destroyed before the next is made; plain assignment would build the new world while the
        // old one was still alive.
        world.reset();
        world = std::make_unique<engine::World>();
        Drovane::SDKSetup::SetupSDK(*world);
        recorder->Clear();  // start-up reports are not the controller's
        engine::World::ConstructionScope scope(*world);
        auto* controller = world->CreateObject("Game")->AddComponent<GameController>();
        // Set while the construction scope is still open, so that the controller has its money
        // when the scope closes on return.
        controller->money = money;
        return controller;
    }

    Currency* money = nullptr;
    std::unique_ptr<engine::World> world;
};

TEST_F(GameControllerTest, MoneyBelowTheStartValueIsRaisedToItAtCreationAndMoneyAboveIsKept) {
    // 99.5 is lifted to 100, while 250.5 keeps its fraction.
    const struct {
        float stored;
        float expected;
    } cases[] = {{0, 100}, {99.5f, 100}, {100, 100}, {250.5f, 250.5f}};
    for (const auto& c : cases) {
        engine::Prefs::SetFloat(kMoneyId, c.stored);
        MakeController();
        EXPECT_EQ(money->Value(), c.expected) << "stored " << c.stored;
    }
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
}

TEST_F(GameControllerTest, ALevelStartsAndCompletesUnderItsNumberWithTheMoneyTruncated) {
    GameController* game = MakeController();
    EXPECT_EQ(game->level.Value(), 1) << "a fresh install starts at level 1";
    // Reported as 99: the fraction is dropped, not rounded.
    money->SetValue(99.99f);
    game->LevelStart(true);
    money->SetValue(1234.9f);
    game->LevelComplete();
    // The completion is reported for level 1 and the counter then raised, so the next start goes
    // out as Level_0002.
    EXPECT_EQ(engine::Prefs::GetInt("level"), 2);
    money->SetValue(5);
    game->LevelStart(false);

    const std::vector<std::string> lines = Lines("game-analytics");
    // The whole list is compared, so order matters and an extra report fails. The time is 0
    // because no frame runs between start and complete.
    const std::vector<std::string> expected = {
        R"({"sdk":"game-analytics","kind":"progression","status":"start","levels":["Level_0001"]})",
        R"({"sdk":"game-analytics","kind":"design","id":"Level_0001:Money","value":99.0})",
        R"({"sdk":"game-analytics","kind":"design","id":"Level_0001:IsLuckyStorage","value":1.0})",
        R"({"sdk":"game-analytics","kind":"progression","status":"complete","levels":["Level_0001"],"score":0})",
        R"({"sdk":"game-analytics","kind":"design","id":"Time:Level_0001","value":0.0})",
        R"({"sdk":"game-analytics","kind":"design","id":"Level_0001:Money","value":1234.0})",
        R"({"sdk":"game-analytics","kind":"progression","status":"start","levels":["Level_0002"]})",
        R"({"sdk":"game-analytics","kind":"design","id":"Level_0002:Money","value":5.0})",
        R"({"sdk":"game-analytics","kind":"design","id":"Level_0002:IsLuckyStorage","value":0.0})",
    };
    EXPECT_EQ(lines, expected);
}

// Money beyond the int range and a level counter at its top are reported and kept as they are,
// never wrapped.
TEST_F(GameControllerTest, LargeMoneyAndTheLastLevelDoNotOverflow) {
    // 2147483648 is one more than an int can hold. The counter may still step from 2147483646 to
    // 2147483647 but stays there, and money that is not a number is sent as 0.
    const struct {
        float money;
        int level;
        const char* sentMoney;
        int levelAfter;
    } cases[] = {
        {2147483648.0f, 161, "2147483648.0", 162},
        {3.5e9f, 7, "3500000000.0", 8},
        {-3.5e9f, 7, "-3500000000.0", 8},
        {1e30f, 2147483646, "1e+30", 2147483647},
        {12.75f, 2147483647, "12.0", 2147483647},
        {std::numeric_limits<float>::quiet_NaN(), 3, "0.0", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sentMoney);
        engine::Prefs::SetInt("level", c.level);
        GameController* game = MakeController();
        money->SetValue(c.money);
        game->LevelComplete();
        EXPECT_EQ(engine::Prefs::GetInt("level"), c.levelAfter);
        const std::vector<std::string> lines = Lines("game-analytics");
        ASSERT_FALSE(lines.empty());
        // The money report is the last line, and the closing brace is part of the search so that
        // 12.0 cannot match a longer number.
        EXPECT_NE(lines.back().find(std::string(R"(:Money","value":)") + c.sentMoney + "}"), std::string::npos)
            << lines.back();
    }
}

TEST_F(GameControllerTest, TheLevelCounterIsKeptAcrossRuns) {
    MakeController()->LevelComplete();
    MakeController()->LevelComplete();
    EXPECT_EQ(MakeController()->level.Value(), 3);
}

// Two seconds after a sell-out, every pack still in the live list flies to the player.
TEST_F(GameControllerTest, PacksLeftTwoSecondsAfterASellOutAreSentToThePlayer) {
    GameController* game = MakeController();
    StorageYard::MoneyPack* pack = nullptr;
    {
        engine::World::ConstructionScope scope(*world);
        engine::SceneObject* player = world->CreateObject("Player");
        player->transform()->SetPosition({4, 0, 0});
        game->player = player->AddComponent<StorageYard::PlayerController>();
        // A pack that has landed but was never sent for: only the controller can collect it.
        pack = world->CreateObject("Pack")->AddComponent<StorageYard::MoneyPack>();
    }
    // Added to the live list by hand, as the controller gathers packs from that list.
    StorageYard::MoneyPack::moneyPacks.emplace_back(pack);
    int collected = 0;
    engine::Vector3 arrivedAt;
    StorageYard::MoneyPack::OnCollected.Add([&] {
        ++collected;
        arrivedAt = pack->transform()->position();
    });

    // Raised directly, so the test needs no storage or items to sell.
    StorageYard::Storage::OnAllItemsSold.Invoke();
    for (int frame = 0; frame < 118; ++frame)  // 1.97 s
        world->Tick(1.0f / 60.0f);
    EXPECT_EQ(pack->transform()->position(), engine::Vector3::zero) << "nothing moves during the wait";
    // 148 frames in all are 2.47 s, past the 2.25 s at which the flight ends.
    for (int frame = 0; frame < 30; ++frame)  // past 2 s, and the 0.25 s flight
        world->Tick(1.0f / 60.0f);
    EXPECT_EQ(collected, 1);
    EXPECT_TRUE(StorageYard::MoneyPack::moneyPacks.empty());
    EXPECT_EQ(arrivedAt, (engine::Vector3{4, 0, 0})) << "it flew to the player";
}

}  // namespace
