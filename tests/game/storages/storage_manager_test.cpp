/*
 * Runs a storage row through its life: it drops in, draws its lucky storages and contents, has one
 * storage bought, is sold out and is replaced. Every test starts from a SetUp that first creates
 * the GameController and then instantiates the StorageManager from the row template. Tests then
 * spawn or reset a row, advance simulated time with Run, and read the result from the manager's
 * storages, the effects and the recorded haptics. The level is shared state read through
 * GameController::Instance(), so a test that needs a certain row sets the level before resetting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/data/assets.h"
#include "engine/data/object_template.h"
#include "game/flow/game_controller.h"
#include "game/flow/ua_scenario.h"
#include "game/storages/storage_manager.h"
#include "game/trade/money_pack.h"
#include "game/trade/storage_item.h"
#include "storage_world.h"

namespace {

using engine::HapticPattern;
using engine::Vector3;
using StorageYard::GameController;
using StorageYard::Storage;
using StorageYard::StorageManager;

class StorageManagerTest : public sy_test::StorageWorldTest {
protected:
    void SetUp() override {
        StorageWorldTest::SetUp();
        money->SetValue(300);
        {
            engine::World::ConstructionScope scope(*world);
            auto* controller = world->CreateObject("Game")->AddComponent<GameController>();
            controller->money = money;
            controller->gameParameters = parameters;
        }
        engine::ObjectTemplate* row = engine::Assets::LoadTemplate("storages/StorageRow");
        // The log may be empty, so front() is guarded. A fatal failure here also keeps GoogleTest
        // from running the test body, which would dereference a null manager.
        ASSERT_NE(row, nullptr) << (log->All().empty() ? "" : log->All().front());
        manager = row->Instantiate<StorageManager>({0, 0, 0}, engine::Quaternion::identity);
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override {
        // The pack list is static and outlives the fixture, so a pack left in it would keep the
        // next test's level from completing.
        StorageYard::MoneyPack::moneyPacks.clear();
        StorageWorldTest::TearDown();
    }
    int LuckyCount() const {
        int n = 0;
        for (const auto& s : manager->storages) n += s->isLucky();
        return n;
    }
    // Names come back in the order of items, so comparing the vectors checks order and duplicates
    // as well as contents.
    static std::vector<std::string> ItemNames(const Storage& s) {
        std::vector<std::string> names;
        for (const auto& item : s.items) names.push_back(item->GetName());
        return names;
    }

    StorageManager* manager = nullptr;
};

TEST_F(StorageManagerTest, ARowDropsOntoItsPointsWithPoofsAndHapticsOnTheBounces) {
    manager->SpawnStorages(parameters);
    ASSERT_EQ(manager->storages.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const Vector3 point = manager->storagePoints[i]->position();
        EXPECT_EQ(manager->storages[i]->transform()->position(), point + Vector3(0, 10, 0));
        EXPECT_EQ(manager->storages[i]->transform()->parent(), manager->transform());
    }
    auto playing = [&](const std::vector<engine::Ref<engine::ParticleSystem>>& fx) {
        int n = 0;
        for (const auto& f : fx) n += f->isPlaying();
        return n;
    };
    Run(0.33f);
    EXPECT_EQ(playing(manager->bigPoofFXs), 0);
    Run(0.06f);
    EXPECT_EQ(playing(manager->bigPoofFXs), 3) << "first bounce at 0.364 s";
    EXPECT_EQ(playing(manager->mediumPoofFXs), 0);
    Run(0.36f);
    EXPECT_EQ(playing(manager->mediumPoofFXs), 3) << "second bounce at 0.727 s";
    EXPECT_EQ(playing(manager->smallPoofFXs), 0);
    Run(0.2f);
    EXPECT_EQ(playing(manager->smallPoofFXs), 3) << "third bounce at 0.909 s";
    Run(0.2f);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(manager->storages[i]->transform()->position(), manager->storagePoints[i]->position());

    // One set of haptics for the whole row, at the three bounces.
    std::vector<engine::RecordingHaptics::Played> bounces;
    // Selection ticks are left out, so that only impacts are counted: three for the row, not three
    // for each of its three storages.
    for (const auto& p : haptics->played())
        if (p.pattern != HapticPattern::Selection) bounces.push_back(p);
    ASSERT_EQ(bounces.size(), 3u);
    EXPECT_EQ(bounces[0].pattern, HapticPattern::HeavyImpact);
    EXPECT_EQ(bounces[1].pattern, HapticPattern::MediumImpact);
    EXPECT_EQ(bounces[2].pattern, HapticPattern::LightImpact);
    // Turns seconds into 0.02 s frames: 0.364 / 0.02 is 18.2, so frames 17 to 19 pass, and 0.909 /
    // 0.02 is 45.45, so frames 44 to 46 pass.
    EXPECT_NEAR(double(bounces[0].frame), 0.364 / 0.02, 1.5);
    EXPECT_NEAR(double(bounces[2].frame), 0.909 / 0.02, 1.5);
}

// One point of every row is lucky without a draw; each other point is lucky with the persisted
// extra chance.
TEST_F(StorageManagerTest, EveryRowHasALuckyStorageAndTheOthersFollowTheExtraChance) {
    struct Case {
        size_t points;
        float extraChance;
        int lucky;  // per row
    };
    // A copy, because each case overwrites the manager's own list; after the one-point case the
    // other two points could not be recovered from it.
    const auto points = manager->storagePoints;
    // Chances of 0 and 1 make the count exact instead of statistical: one lucky storage of three,
    // or all three. A chance of 1.5 has to act like 1.
    for (const Case& c : {Case{1, 0, 1}, Case{3, 0, 1}, Case{3, 1, 3}, Case{3, 1.5f, 3}}) {
        SCOPED_TRACE(std::to_string(c.points) + " " + std::to_string(c.extraChance));
        manager->storagePoints.assign(points.begin(), points.begin() + long(c.points));
        parameters->extraLuckyProbability.SetValue(c.extraChance);
        std::vector<int> luckyAt(c.points);
        for (int row = 0; row < 30; ++row) {
            // A row's draws follow the level: each row here is another level's.
            GameController::Instance()->level.SetValue(row + 1);
            manager->ResetStorages(parameters);
            ASSERT_EQ(manager->storages.size(), c.points);
            EXPECT_EQ(LuckyCount(), c.lucky);
            for (size_t i = 0; i < c.points; ++i) luckyAt[i] += manager->storages[i]->isLucky();
            Run(1.05f);
        }
        // With three points and no extra chance, 30 lucky storages are shared out, about 10 a
        // point, so a point with 3 or fewer means the guaranteed one hardly moves.
        for (int n : luckyAt) EXPECT_GT(n, 3) << "the guaranteed one moves along the row";
    }
}

// The economy of a row is drawn from the run's seed and the level alone: whatever else was drawn
// in between, the same level gets the same row, and another level another one.
TEST_F(StorageManagerTest, ARowFollowsTheSeedAndTheLevel) {
    // Resets the row at the given level and flattens each storage's luck, value and item count
    // into one string. No storage is opened between calls, as an opening would change the
    // persisted last price and extra chance that later rows depend on.
    auto row = [&](int level) {
        GameController::Instance()->level.SetValue(level);
        manager->ResetStorages(parameters);
        std::string drawn;
        for (const auto& storage : manager->storages)
            drawn += std::to_string(storage->isLucky()) + ":" + std::to_string(storage->totalValue()) + ":" +
                     std::to_string(storage->items.size()) + " ";
        Run(1.05f);
        return drawn;
    };
    const std::string first = row(12);
    // Advances the global generator; a row that drew from it would now come out different.
    for (int i = 0; i < 17; ++i) engine::Random::NextU32();
    EXPECT_EQ(row(12), first);
    EXPECT_NE(row(13), first);
}

TEST_F(StorageManagerTest, BuyingOneStorageHidesTheOtherPads) {
    manager->SpawnStorages(parameters);
    Run(1.1f);
    Storage* bought = manager->storages[1];
    // Raises the unlock event directly instead of paying at the pad. The checks follow without a
    // Run, so the pads must be hidden at once.
    bought->unlockArea->onUnlock.Invoke();
    EXPECT_TRUE(bought->unlockArea->sceneObject()->activeSelf());
    EXPECT_FALSE(manager->storages[0]->unlockArea->sceneObject()->activeInHierarchy());
    EXPECT_FALSE(manager->storages[2]->unlockArea->sceneObject()->activeInHierarchy());
}

// The level completes only when no money pack is left and a storage is sold out; the completion is
// reported before the row is cleared, then the row leaves and a new one drops in.
TEST_F(StorageManagerTest, ACompletedLevelIsReportedThenTheRowIsReplaced) {
    GameController* controller = GameController::Instance();
    ASSERT_NE(controller, nullptr);
    manager->ResetStorages(parameters);
    Run(1.1f);
    // The manager's list is replaced later on, so this copy is what still reaches the old
    // storages. Its Refs turn false once their storages are destroyed.
    const std::vector<engine::Ref<Storage>> oldRow = manager->storages;
    Storage* bought = oldRow[0];
    bought->unlockArea->onUnlock.Invoke();

    manager->ResetStoragesIfEmpty(parameters);
    EXPECT_EQ(controller->level.Value(), 1) << "nothing sold out yet";

    for (const auto& item : bought->items) item->OnSold();
    ASSERT_TRUE(bought->SoldOut());
    // A bare object with the component is enough, since its presence in the static list is what
    // holds the level back.
    engine::SceneObject* pack = world->CreateObject("Pack");
    StorageYard::MoneyPack::moneyPacks.emplace_back(pack->AddComponent<StorageYard::MoneyPack>());
    manager->ResetStoragesIfEmpty(parameters);
    EXPECT_EQ(controller->level.Value(), 1) << "a pack is still flying";
    EXPECT_EQ(manager->storages[0], oldRow[0]);

    StorageYard::MoneyPack::moneyPacks.clear();
    bool rowStillThere = false;
    // Looks at the row from inside the level's change event; after the call returns, only the new
    // row would be visible. It captures locals by reference, so it is removed again before they go
    // out of scope.
    engine::Delegate<int> check([&](int) { rowStillThere = manager->storages[0] == oldRow[0]; });
    controller->level.OnValueUpdated.Add(check);
    // Drops the haptics recorded so far, so that the first pattern afterwards belongs to the
    // completion.
    haptics->Clear();
    manager->ResetStoragesIfEmpty(parameters);
    controller->level.OnValueUpdated.Remove(check);
    EXPECT_EQ(controller->level.Value(), 2);
    EXPECT_TRUE(rowStillThere) << "LevelComplete runs before the row is cleared";
    EXPECT_EQ(haptics->patterns().front(), HapticPattern::Success);
    ASSERT_EQ(manager->storages.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_NE(manager->storages[i], oldRow[i]);

    const Vector3 start = oldRow[2]->transform()->position();
    // Halfway out the old storage must still exist and have moved towards +z; 1.1 s after the
    // reset the whole old row must be gone.
    Run(0.5f);
    ASSERT_TRUE(oldRow[2]);
    EXPECT_GT(oldRow[2]->transform()->position().z, start.z);
    Run(0.6f);
    for (const auto& s : oldRow) EXPECT_FALSE(s) << "sent 25 units away and destroyed";
}

// Covers a level with a scenario entry, then one without. Entry i goes to point i, and the
// scripted flags replace the lucky draw, so exactly one storage is lucky.
TEST_F(StorageManagerTest, AScriptedLevelGivesEachPointItsEntry) {
    auto scenario = std::make_unique<StorageYard::UAScenario>();
    StorageYard::UALevelData level;
    level.level = 1;
    auto kind = [](const char* name) { return engine::Ref<StorageYard::ItemData>(engine::Assets::Load<StorageYard::ItemData>(name)); };
    level.storagesData = {{false, {kind("items/Lamp"), kind("items/Chair"), kind("items/Vase")}},
                          {true, {kind("items/Guitar"), kind("items/Trophy"), kind("items/RecordCrate"), kind("items/Bicycle")}},
                          {false, {kind("items/Television"), kind("items/Television"), kind("items/Television")}}};
    scenario->levelsData = {level};
    scenario->ParseStoragesData();
    // Ownership moves to the asset store, so the scenario is filled in and parsed first, and only
    // the returned pointer is used from here on.
    parameters->uaScenario = static_cast<StorageYard::UAScenario*>(engine::Assets::Add("TestScenario", std::move(scenario)));

    manager->SpawnStorages(parameters);
    ASSERT_EQ(manager->storages.size(), 3u);
    EXPECT_EQ(ItemNames(*manager->storages[0]), (std::vector<std::string>{"Lamp", "Chair", "Vase"}));
    EXPECT_EQ(ItemNames(*manager->storages[1]), (std::vector<std::string>{"Guitar", "Trophy", "RecordCrate", "Bicycle"}));
    EXPECT_EQ(ItemNames(*manager->storages[2]), (std::vector<std::string>{"Television", "Television", "Television"}));
    EXPECT_EQ(LuckyCount(), 1);
    EXPECT_TRUE(manager->storages[1]->isLucky());

    // The scenario lists only level 1, so level 2 falls back to drawn contents of 3 to 5 items
    // with at least one lucky storage.
    GameController::Instance()->level.SetValue(2);
    manager->ResetStorages(parameters);
    for (const auto& s : manager->storages) {
        EXPECT_GE(s->items.size(), 3u);
        EXPECT_LE(s->items.size(), 5u);
    }
    EXPECT_GE(LuckyCount(), 1) << "an unscripted level draws its lucky storage";
}

}  // namespace
