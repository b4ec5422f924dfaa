#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/data/scene_loader.h"
#include "engine/input/input.h"
#include "engine/platform/data_folder.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"
#include "game/flow/autoplay_bot.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_resume.h"
#include "game/storages/storage.h"
#include "game/storages/storage_manager.h"
#include "game/trade/money_pack.h"
#include "game/trade/storage_item.h"
#include "support/shipped_yard.h"
#include "support/temp_dir.h"
#include "toolkit/core/startup.h"

namespace {

using namespace StorageYard;
using nlohmann::json;

// The shipped yard played by the bot, keeping its level in a temporary data folder. A restart
// drops the world as a kill would (nothing is written on the way down) and builds the yard again
// on the same preferences and data folder.
class LevelResumeTest : public sy_test::ShippedYardTest {
protected:
    void SetUp() override {
        engine::DataFolder::Set(folder.path());
        ShippedYardTest::SetUp();
        if (HasFatalFailure()) return;
        AddBot();
    }
    void TearDown() override {
        ShippedYardTest::TearDown();
        engine::DataFolder::Set(".");
    }
    void BeforeYardLoads() override { LevelResume::enabled = true; }

    void AddBot() {
        engine::World::ConstructionScope scope(*world);
        world->CreateObject("Bot")->AddComponent<AutoplayBot>()->touches = touches;
    }
    // `bot`: whether the restarted yard is played on.
    void Restart(bool bot) {
        const std::string before = SaveText();
        world.reset();
        EXPECT_EQ(SaveText(), before) << "tearing the world down wrote the save";
        engine::Assets::Clear();
        world = std::make_unique<engine::World>();
        world->SetSceneSource(engine::AssetSceneSource());
        DrovaneTools::RunStartup(*world);
        BeforeYardLoads();
        ASSERT_TRUE(world->LoadScene("Yard"));
        touches = std::make_shared<engine::ScriptedTouchSource>();
        engine::Input::SetSource(touches);
        if (bot) AddBot();
        Frames(1);  // the row comes at the end of the first frame
    }

    std::string SaveText() const {
        std::error_code ec;
        return std::filesystem::exists(folder.File("level.save"), ec) ? folder.Read("level.save") : "";
    }
    json Save() const { return json::parse(SaveText(), nullptr, false); }
    void WriteSave(const json& save) const { folder.Write("level.save", save.dump()); }

    GameController& Game() const { return *GameController::Instance(); }
    StorageManager& Manager() const { return *Game().storageManager; }
    float Money() const { return *Game().money; }
    void SetStoredMoney(float value) const { engine::Prefs::SetFloat(Game().money->InternalID(), value); }
    Storage* Bought() const {
        for (const auto& storage : Manager().storages)
            if (storage && storage->Purchased()) return storage.Get();
        return nullptr;
    }
    int Reports(const std::string& status, const std::string& level) const {
        int n = 0;
        for (const auto& r : recorder->Of("game-analytics", "progression"))
            n += r["status"] == status && r["levels"][0] == level ? 1 : 0;
        return n;
    }
    // Plays until the bought storage has sold `sold` items (and the level is still on).
    bool PlayUntilSold(int sold) {
        return RunUntil([&] { return Bought() && Bought()->soldItemCount() == sold; }, 240.0f);
    }

    sy_test::TempDir folder;
};

struct Row {
    struct Item {
        std::string kind;
        float price;
    };
    struct Unit {
        bool lucky;
        int price, value;
        std::vector<Item> items;
    };
    std::vector<Unit> units;
};

Row RowOf(const StorageManager& manager) {
    Row row;
    for (const auto& storage : manager.storages) {
        Row::Unit unit{storage->isLucky(), storage->unlockPrice(), storage->totalValue(), {}};
        for (size_t j = 0; j < storage->itemKinds().size(); ++j)
            unit.items.push_back({storage->itemKinds()[j]->GetName(),
                                  storage->items[j] ? storage->items[j]->price : -1.0f});
        row.units.push_back(unit);
    }
    return row;
}

TEST_F(LevelResumeTest, TheSameRowComesBackWithTheBoughtStorageOpenAndItsUnsoldItemsOnItsFloor) {
    ASSERT_TRUE(RunUntil([&] { return Game().level.Value() == 2; }, 240.0f));
    ASSERT_TRUE(PlayUntilSold(1)) << "the bot sold nothing of level 2";
    // Killed with one item sold, the others carried or on the slots, packs in the air.
    Storage* bought = Bought();
    std::vector<bool> soldAtKill;
    int carried = 0;
    for (const auto& item : bought->items) {
        soldAtKill.push_back(!item || item->sold);
        carried += item && !item->sold && item->pickedUp ? 1 : 0;
    }
    ASSERT_GT(carried, 0) << "nothing was carried or placed at the kill";
    const Row before = RowOf(Manager());
    size_t boughtIndex = 0;
    while (Manager().storages[boughtIndex].Get() != bought)
        ++boughtIndex;
    const float money = Money();
    const int starts = Reports("start", "Level_0002");
    const bool priceShown = bought->unlockArea->priceText->sceneObject()->activeInHierarchy();

    Restart(false);

    const Row after = RowOf(Manager());
    ASSERT_EQ(after.units.size(), before.units.size());
    for (size_t i = 0; i < before.units.size(); ++i) {
        EXPECT_EQ(after.units[i].lucky, before.units[i].lucky) << i;
        EXPECT_EQ(after.units[i].price, before.units[i].price) << i;
        EXPECT_EQ(after.units[i].value, before.units[i].value) << i;
        ASSERT_EQ(after.units[i].items.size(), before.units[i].items.size()) << i;
        for (size_t j = 0; j < before.units[i].items.size(); ++j) {
            EXPECT_EQ(after.units[i].items[j].kind, before.units[i].items[j].kind) << i << "/" << j;
            if (i != boughtIndex || !soldAtKill[j]) {  // sold items are gone
                EXPECT_EQ(after.units[i].items[j].price, before.units[i].items[j].price) << i << "/" << j;
            }
        }
    }
    Storage* reopened = Manager().storages[boughtIndex].Get();
    ASSERT_TRUE(reopened->Purchased());
    EXPECT_TRUE(reopened->unlockArea->unlocked()) << "its pad does not take the price again";
    EXPECT_EQ(reopened->unlockArea->priceText->sceneObject()->activeInHierarchy(), priceShown)
        << "its pad looks as after the opening";
    for (size_t i = 0; i < Manager().storages.size(); ++i)
        if (i != boughtIndex) {
            EXPECT_FALSE(Manager().storages[i]->unlockArea->sceneObject()->activeSelf()) << "pad " << i;
        }
    EXPECT_EQ(reopened->soldItemCount(), 1);
    for (size_t j = 0; j < reopened->items.size(); ++j) {
        StorageItem* item = reopened->items[j].Get();
        if (soldAtKill[j]) {
            EXPECT_EQ(item, nullptr) << "sold item " << j << " came back";
            continue;
        }
        ASSERT_NE(item, nullptr) << "unsold item " << j;
        EXPECT_FALSE(item->pickedUp) << "item " << j << " is back on the floor";
        EXPECT_EQ(item->transform()->parent(), reopened->content.Get());
    }
    EXPECT_FLOAT_EQ(Money(), money) << "the packs in the air were credited at their sale";
    EXPECT_EQ(Reports("start", "Level_0002"), starts) << "the start is not reported again";

    // Played on: the unsold items sell, and the level completes once.
    float unsold = 0;
    for (const auto& item : reopened->items)
        if (item) unsold += item->price;
    AddBot();
    ASSERT_TRUE(RunUntil([&] { return Game().level.Value() == 3; }, 240.0f));
    EXPECT_NEAR(Money(), money + unsold, 0.01f);
    EXPECT_EQ(Reports("complete", "Level_0002"), 1);
}

// A kill between the save and the money write: the restore finishes the step, and only once.
TEST_F(LevelResumeTest, AMoneyStepCutShortIsFinishedOnceByTheRestore) {
    struct Case {
        const char* what;
        std::function<bool()> reached;
    };
    const std::vector<Case> cases = {
        {"a purchase", [&] { return Bought() != nullptr; }},
        {"a sale", [&] { return Bought() && Bought()->soldItemCount() == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(RunUntil(c.reached, 240.0f));
        const json save = Save();
        const float before = save["moneyBefore"], after = save["moneyAfter"];
        ASSERT_NE(before, after) << "the last write was not a money step";
        ASSERT_FLOAT_EQ(Money(), after);
        SetStoredMoney(before);  // as if the kill came before the money was written
        Restart(true);
        EXPECT_FLOAT_EQ(Money(), after);
        ASSERT_NE(Bought(), nullptr);
        Restart(true);
        EXPECT_FLOAT_EQ(Money(), after) << "applied twice";
    }
}

// A kill after the completion went out and before the counter moved: the counter moves on, the
// report is not repeated, and the next level's row comes.
TEST_F(LevelResumeTest, ACompletionReportedBeforeTheCounterMovedIsNotReportedAgain) {
    std::string atReport;
    LevelResume::OnWritten.Add([&](const LevelSave& save) {
        if (save.completeReported && atReport.empty()) atReport = SaveText();
    });
    ASSERT_TRUE(RunUntil([&] { return Game().level.Value() == 2; }, 240.0f));
    ASSERT_FALSE(atReport.empty());
    EXPECT_EQ(Reports("complete", "Level_0001"), 1);
    folder.Write("level.save", atReport);
    engine::Prefs::SetInt("level", 1);

    Restart(true);
    EXPECT_EQ(Game().level.Value(), 2);
    EXPECT_EQ(Reports("complete", "Level_0001"), 1);
    EXPECT_EQ(Save()["level"], 2);
    EXPECT_EQ(Bought(), nullptr) << "a fresh row";
    ASSERT_TRUE(RunUntil([&] { return Game().level.Value() == 3; }, 240.0f));
    EXPECT_EQ(Reports("complete", "Level_0002"), 1);
}

// A save that this build's data does not explain is renamed (never deleted), a warning says why,
// and the level starts afresh. A bought storage it held does not cost its price twice: the price
// comes back, less what its sales brought in; a save of another format is not read at all.
TEST_F(LevelResumeTest, ASaveThatDoesNotMatchIsSetAsideAndTheLevelStartsAfresh) {
    ASSERT_TRUE(RunUntil([&] { return Bought() != nullptr; }, 240.0f));
    json original = Save();
    ASSERT_GE(original["bought"].get<int>(), 0);
    // As if one cheap item had been sold already: the refund is the price less that sale.
    json& storage = original["storages"][original["bought"].get<size_t>()];
    storage["items"][0]["state"] = "sold";
    storage["items"][0]["price"] = 1;
    const float refund = storage["unlockPrice"].get<float>() - 1.0f;
    ASSERT_GT(refund, 0.0f);
    // Money of its own beside it (no step left half done), so that no start-up top-up hides a refund.
    const float held = 500;
    original["moneyBefore"] = original["moneyAfter"] = held;

    struct Case {
        const char* what;
        std::function<void(json&)> mutate;
        bool refunds;
        const char* reason;  // in the warning
    };
    const std::vector<Case> cases = {
        {"another format", [](json& s) { s["formatVersion"] = 99; }, false, "format version 99"},
        {"other data", [](json& s) { s["dataHash"] = "0000000000000000"; }, true, "other tuning, item or storage data"},
        {"another level", [](json& s) { s["level"] = 7; }, true, "for level 7"},
        {"an unknown kind", [](json& s) { s["storages"][0]["items"][0]["kind"] = "items/Piano"; }, true, "unknown kind \"items/Piano\""},
        {"a row of another length", [](json& s) { s["storages"].erase(2); }, true, "2 storages for 3 storage points"},
        {"an unknown item state", [](json& s) { s["storages"][0]["items"][0]["state"] = "lost"; }, true, "the state \"lost\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(folder.File("level.save.stale-1"));
        json stale = original;
        c.mutate(stale);
        WriteSave(stale);
        SetStoredMoney(held);
        engine::LogCapture log;
        Restart(false);
        bool warned = false;
        for (const std::string& warning : log.Messages(engine::LogType::Warning))
            warned = warned || (warning.find("[Resume] the saved level at ") != std::string::npos &&
                                warning.find(c.reason) != std::string::npos);
        EXPECT_TRUE(warned) << "no warning naming " << c.reason;
        EXPECT_EQ(folder.Read("level.save.stale-1"), stale.dump()) << "kept as it was";
        EXPECT_EQ(Bought(), nullptr) << "a fresh row";
        EXPECT_EQ(Money(), held + (c.refunds ? refund : 0.0f));
        EXPECT_NE(Save()["dataHash"], "0000000000000000") << "the fresh row is saved";
    }
}

}  // namespace
