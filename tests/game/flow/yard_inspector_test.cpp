#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/data/assets.h"
#include "engine/data/object_template.h"
#include "engine/data/scene_loader.h"
#include "engine/platform/haptics.h"
#include "engine/platform/screen.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/flow/game_controller.h"
#include "game/storages/storage_manager.h"
#include "game/trade/item_stacker.h"
#include "game/trade/player_controller.h"
#include "game/trade/storage_item.h"
#include "toolkit/core/startup.h"
#include "toolkit/sdk/services/analytics_recorder.h"
#include "toolkit/sdk/services/analytics_services.h"
#include "toolkit/tessel/method_agent.h"
#include "toolkit/tessel/minion.h"
#include "toolkit/tessel/slider_agent.h"
#include "toolkit/tessel/tessel_gui.h"

namespace {

using namespace StorageYard;
using namespace DrovaneTools::Tessel;

// The shipped yard with the inspector panel over it.
class YardInspectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
        engine::Clock::Install(&clock);
        recorder = Drovane::Services::AnalyticsRecorder::Install();
        engine::Haptics::Install(haptics);
        engine::Random::InitState(7);
        engine::Screen::SetSize(540, 960);
        world = std::make_unique<engine::World>();
        world->SetSceneSource(engine::AssetSceneSource());
        DrovaneTools::RunStartup(*world);
        ASSERT_TRUE(world->LoadScene("Yard"));
        gui = engine::Assets::LoadTemplate("tessel/TesselGUI")->Instantiate()->GetComponent<TesselGUI>();
        ASSERT_NE(gui, nullptr);
    }
    void TearDown() override {
        world.reset();
        engine::Haptics::Install(nullptr);
        Drovane::Services::AnalyticsServices::UseJournal();
        engine::Clock::Install(nullptr);
        engine::Screen::Reset();
        engine::Assets::Clear();
        engine::Prefs::SetStore(nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world->Tick(1.0f / 60);
    }
    Minion* Block(const std::string& type) const {
        for (const auto& block : gui->minions)
            if (block && block->title->text == type) return block.Get();
        return nullptr;
    }
    template <class A>
    static A* AgentFor(Minion* block, const std::string& field) {
        if (block)
            for (const auto& agent : block->agents)
                if (agent && agent->field == field) return dynamic_cast<A*>(agent.Get());
        return nullptr;
    }

    const engine::LogCapture quiet;
    engine::ManualClock clock;
    std::shared_ptr<Drovane::Services::AnalyticsRecorder> recorder;
    std::shared_ptr<engine::RecordingHaptics> haptics = std::make_shared<engine::RecordingHaptics>();
    std::unique_ptr<engine::World> world;
    TesselGUI* gui = nullptr;
};

TEST_F(YardInspectorTest, TheGamesTuningIsMarkedAndTheCarriedStackOpensTheMinigame) {
    GameController* game = GameController::Instance();
    ASSERT_NE(game, nullptr);
    StorageItem* item = nullptr;
    for (int frame = 0; frame < 600 && !item; ++frame) {
        Frames(1);
        for (const auto& storage : game->storageManager->storages)
            if (storage && !storage->items.empty() && storage->items.front())
                item = storage->items.front().Get();
    }
    ASSERT_NE(item, nullptr) << "the first row came in";
    ItemStacker* stacker = game->player->GetComponentInChildren<ItemStacker>();
    ASSERT_NE(stacker, nullptr);
    stacker->PickUpItem(item);
    Frames(60);

    gui->Show();
    Frames(2);
    SliderAgent* speed = AgentFor<SliderAgent>(Block("PlayerController"), "moveSpeed");
    ASSERT_NE(speed, nullptr);
    speed->Edit(4.0f);
    EXPECT_FLOAT_EQ(game->player->moveSpeed, 4.0f);
    EXPECT_NE(AgentFor<SliderAgent>(Block("UnlockArea"), "unlockDuration"), nullptr);
    EXPECT_NE(AgentFor<Agent>(Block("EconomyTuning"), "unlockValueMultiplier"), nullptr);
    EXPECT_NE(AgentFor<Agent>(Block("ItemSalesSlot"), "moneyPackSpawnCount"), nullptr);

    std::vector<StorageItem*> started;
    GameController::OnEstimationMinigameStarted.Add([&](StorageItem* i) { started.push_back(i); });
    MethodAgent* estimate = AgentFor<MethodAgent>(Block("ItemStacker"), "EstimateTopItem");
    ASSERT_NE(estimate, nullptr);
    estimate->executeButton->Press();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], item);
    EXPECT_FALSE(game->player->enabled()) << "the minigame has the player stopped";
}

}  // namespace
