/*
 * Loads the authored trade templates and checks that they fit together: components present,
 * references filled, and layers on one object matched by the masks on another. Each test builds
 * its objects into a bare world with a log capture running, so problems raised while loading also
 * count. A second test builds several buyers to check how shirts and meshes are dealt out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/data/object_template.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/world.h"
#include "game/presentation/model.h"
#include "game/trade/camera_system.h"
#include "game/trade/item_buyer.h"
#include "game/trade/item_sales_slot.h"
#include "game/trade/item_stacker.h"
#include "game/trade/money_pack.h"
#include "game/trade/player_controller.h"
#include "game/trade/sales_area.h"
#include "game/trade/trade_camera.h"
#include "toolkit/tween_animations/do_local_move_y.h"

namespace {

using namespace StorageYard;

// Searching for "rror" finds both "Error" and "error". Without a match it falls back to the first
// entry, so a failed warning check still prints something useful, and an empty log gives an empty
// string.
std::string FirstError(const engine::LogCapture& log) {
    for (const std::string& entry : log.All())
        if (entry.find("rror") != std::string::npos) return entry;
    return log.All().empty() ? std::string() : log.All().front();
}

class TradeTemplates : public ::testing::Test {
protected:
    void SetUp() override {
        // A fresh in-memory store keeps saved flags, such as a finished tutorial, from leaking
        // between tests. Clearing the assets makes each test load its templates anew.
        engine::Prefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
        engine::Assets::Clear();
    }
    void TearDown() override { engine::Assets::Clear(); }

    engine::SceneObject* Make(const char* name) {
        engine::ObjectTemplate* t = engine::Assets::LoadTemplate(name);
        // A non-fatal check, since a fatal one cannot be used in a function that returns a value.
        // Callers get null on failure and must assert on it before using the object.
        EXPECT_NE(t, nullptr) << name << ": " << FirstError(log);
        return t ? t->Instantiate(engine::Vector3::zero, engine::Quaternion::identity) : nullptr;
    }

    engine::World world;
    // Members are built before SetUp runs, so the capture already listens when the first template
    // loads.
    engine::LogCapture log;
};

// Every authored trade object loads, wires its references inside itself and draws something.
TEST_F(TradeTemplates, EachTemplateBuildsWithItsReferencesWired) {
    engine::SceneObject* player = Make("trade/Player");
    ASSERT_NE(player, nullptr);
    auto* controller = player->GetComponent<PlayerController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_NE(controller->Rigidbody(), nullptr);
    auto* stacker = player->GetComponentInChildren<ItemStacker>();
    ASSERT_NE(stacker, nullptr);
    // Items on layer 9 and slots on layer 10 are what the stacker reacts to. The slots' real layer
    // is compared with the same mask below, since a mismatch between the two templates would stop
    // drops without any error.
    EXPECT_TRUE(stacker->itemLayerMask.Contains(9));
    EXPECT_TRUE(stacker->salesSlotLayerMask.Contains(10));
    auto* model = player->GetComponentInChildren<Model>();
    ASSERT_NE(model, nullptr);
    EXPECT_NE(model->mesh(), nullptr);
    EXPECT_NE(model->GetComponent<engine::BlobShadow>(), nullptr);
    // Pads and the sales area follow one collider of the player: a second one on the player's
    // layer would make a standing player look as if it jumped between two places every step.
    int onPlayerLayer = 0;
    // Only colliders on the player's own layer are counted; children may carry others on different
    // layers.
    for (engine::Collider* c : player->GetComponentsInChildren<engine::Collider>())
        onPlayerLayer += c->sceneObject()->layer() == player->layer() ? 1 : 0;
    EXPECT_EQ(onPlayerLayer, 1);

    engine::SceneObject* area = Make("trade/SalesArea");
    ASSERT_NE(area, nullptr);
    auto* sales = area->GetComponent<SalesArea>();
    ASSERT_NE(sales, nullptr);
    EXPECT_TRUE(sales->triggeringLayers.Contains(player->layer()));
    ASSERT_TRUE(sales->cameraTarget);
    const auto slots = area->GetComponentsInChildren<ItemSalesSlot>();
    ASSERT_EQ(slots.size(), 3u);
    for (ItemSalesSlot* slot : slots) {
        // One check covers all the references, so a failure names the slot but not the missing
        // field.
        EXPECT_TRUE(slot->dropItemFTUEDisplay && slot->currency && slot->poofFX && slot->moneyBlastFX &&
                    slot->buyerTemplate && slot->moneyPackTemplate && slot->moneyVisualMove &&
                    slot->moneyGainText)
            << slot->GetName();
        EXPECT_TRUE(stacker->salesSlotLayerMask.Contains(slot->sceneObject()->layer()));
        EXPECT_EQ(slot->moneyVisualMove->transform()->localScale(), engine::Vector3::zero) << "label hidden";
    }

    engine::SceneObject* buyer = Make("trade/Buyer");
    ASSERT_NE(buyer, nullptr);
    auto* itemBuyer = buyer->GetComponent<ItemBuyer>();
    ASSERT_NE(itemBuyer, nullptr);
    EXPECT_NE(itemBuyer->Agent(), nullptr);
    EXPECT_EQ(itemBuyer->Agent()->stoppingDistance, 0.0f) << "buyers must land exactly on the slot point";
    EXPECT_TRUE(itemBuyer->itemStacker);

    engine::SceneObject* pack = Make("trade/MoneyPack");
    ASSERT_NE(pack, nullptr);
    EXPECT_NE(pack->GetComponent<MoneyPack>(), nullptr);

    engine::SceneObject* rig = Make("trade/CameraRig");
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(CameraSystem::Instance(), rig->GetComponent<CameraSystem>());
    EXPECT_NE(rig->GetComponentInChildren<TradeCamera>()->camera(), nullptr);

    // One tick runs all the objects together before the log is read, so whatever they report in it
    // is counted as well.
    world.Tick(0.02f);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0u) << FirstError(log);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0u) << FirstError(log);
}

// Buyers deal the palette's shirts in turn (not from the game's random sequence) and share one mesh
// per shirt, since they come and go all game long.
TEST_F(TradeTemplates, BuyersTakeThePaletteShirtsInTurnAndShareMeshes) {
    std::vector<Model*> models;
    // Seven buyers for six shirts, so the last one wraps round to the first one's shirt and must
    // reuse its mesh.
    for (int i = 0; i < 7; ++i) {
        engine::SceneObject* buyer = Make("trade/Buyer");
        ASSERT_NE(buyer, nullptr);
        models.push_back(buyer->GetComponentInChildren<Model>());
        ASSERT_NE(models.back(), nullptr);
    }
    const std::vector<engine::Color>& palette = models[0]->palette;
    ASSERT_EQ(palette.size(), 6u);
    // The starting entry is looked up, not assumed to be the first. If it were 4, the buyers would
    // wear 4, 5, 0, 1, 2, 3, 4.
    const auto first = std::find(palette.begin(), palette.end(), models[0]->color);
    ASSERT_NE(first, palette.end());
    const size_t start = static_cast<size_t>(first - palette.begin());
    for (size_t i = 0; i < models.size(); ++i)
        EXPECT_EQ(models[i]->color, palette[(start + i) % palette.size()]) << "buyer " << i;
    EXPECT_NE(models[0]->mesh(), models[1]->mesh());
    EXPECT_EQ(models[0]->mesh(), models[6]->mesh());
    EXPECT_NE(models[0]->GetComponent<engine::BlobShadow>(), nullptr);
}

}  // namespace
