/*
 * Loads the inspector panel over the running yard and checks that its controls reach live game
 * objects. The fixture creates the panel once the yard is up, and two lookups find a block by its
 * title and a control in it by field name. The case first puts an item on the player's stack, then
 * shows the panel, edits a slider and presses a method button, reading the results back from the
 * game.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/data/object_template.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/flow/game_controller.h"
#include "game/storages/storage_manager.h"
#include "game/trade/item_stacker.h"
#include "game/trade/player_controller.h"
#include "game/trade/storage_item.h"
#include "support/shipped_yard.h"
#include "toolkit/tessel/method_agent.h"
#include "toolkit/tessel/minion.h"
#include "toolkit/tessel/slider_agent.h"
#include "toolkit/tessel/tessel_gui.h"

namespace {

using namespace StorageYard;
using namespace DrovaneTools::Tessel;

// The shipped yard with the inspector panel over it.
class YardInspectorTest : public sy_test::ShippedYardTest {
protected:
    void SetUp() override {
        ShippedYardTest::SetUp();
        // A fatal failure in the base only returns from the base's own SetUp, so without this
        // check the panel would be built on a yard that failed to load.
        if (HasFatalFailure()) return;
        gui = engine::Assets::LoadTemplate("tessel/TesselGUI")->Instantiate()->GetComponent<TesselGUI>();
        ASSERT_NE(gui, nullptr);
    }
    Minion* Block(const std::string& type) const {
        for (const auto& block : gui->minions)
            if (block && block->title->text == type) return block.Get();
        return nullptr;
    }
    // Null means no block, no such field, or a first match that is not an A, since the search
    // stops there. Asking for the base Agent checks only that a control exists, whatever its kind.
    template <class A>
    static A* AgentFor(Minion* block, const std::string& field) {
        if (block)
            for (const auto& agent : block->agents)
                if (agent && agent->field == field) return dynamic_cast<A*>(agent.Get());
        return nullptr;
    }

    const engine::LogCapture quiet;
    TesselGUI* gui = nullptr;
};

TEST_F(YardInspectorTest, TheGamesTuningIsMarkedAndTheCarriedStackOpensTheMinigame) {
    GameController* game = GameController::Instance();
    ASSERT_NE(game, nullptr);
    StorageItem* item = nullptr;
    for (int frame = 0; frame < 600 && !item; ++frame) {
        Frames(1);
        // The loop has no break, so the last storage with a first item wins: with three filled,
        // the item is the third's.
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
    // What the game runs on.
    for (const char* field : {"screen", "safeArea", "platform", "memory", "frameMilliseconds", "lowEnd"})
        EXPECT_NE(AgentFor<Agent>(Block("Device"), field), nullptr) << field;

    std::vector<StorageItem*> started;
    GameController::OnEstimationMinigameStarted.Add([&](StorageItem* i) { started.push_back(i); });
    MethodAgent* estimate = AgentFor<MethodAgent>(Block("ItemStacker"), "EstimateTopItem");
    ASSERT_NE(estimate, nullptr);
    estimate->executeButton->Press();
    // No frame runs after the press, so the event must fire within Press itself.
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], item);
    EXPECT_FALSE(game->player->enabled()) << "the minigame has the player stopped";
}

}  // namespace
