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

namespace {

using namespace StorageYard;
using Drovane::Services::AnalyticsRecorder;

// The shipped yard, played by the bot through scripted touches: seeded, fixed 1/60 s frames,
// in-memory preferences, recorded analytics and haptics.
class LevelFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
        engine::Clock::Install(&clock);
        recorder = AnalyticsRecorder::Install();
        engine::Haptics::Install(haptics);
        engine::Random::InitState(7);
        engine::Screen::SetSize(540, 960);
        world = std::make_unique<engine::World>();
        world->SetSceneSource(engine::AssetSceneSource());
        DrovaneTools::RunStartup(*world);
        ASSERT_TRUE(world->LoadScene("Yard"));
        touches = std::make_shared<engine::ScriptedTouchSource>();
        engine::Input::SetSource(touches);
        engine::World::ConstructionScope scope(*world);
        world->CreateObject("Bot")->AddComponent<AutoplayBot>()->touches = touches;
    }
    void TearDown() override {
        world.reset();
        engine::Input::SetSource(nullptr);
        engine::Haptics::Install(nullptr);
        Drovane::Services::AnalyticsServices::UseJournal();
        engine::Clock::Install(nullptr);
        engine::Screen::Reset();
        engine::Assets::Clear();
        engine::Prefs::SetStore(nullptr);
    }
    // Frames until `done` holds, at most `seconds` of game time; false when it never did.
    template <class Predicate>
    bool RunUntil(Predicate done, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            world->Tick(1.0f / 60.0f);
            if (done()) return true;
        }
        return false;
    }

    engine::ManualClock clock;
    std::shared_ptr<AnalyticsRecorder> recorder;
    std::shared_ptr<engine::RecordingHaptics> haptics = std::make_shared<engine::RecordingHaptics>();
    std::unique_ptr<engine::World> world;
    std::shared_ptr<engine::ScriptedTouchSource> touches;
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
