/*
 * Checks the tuning asset and the scripted-levels asset: their defaults, the two economy values
 * kept in the preferences, and the parsing of their arrays into maps. Designers' data sits in
 * arrays, and a parse call turns it into a lookup by item count or level, so the maps are current
 * only after parsing. Both parsers rebuild from nothing, keep the first of two entries with the
 * same key, log an error and return false. The objects are built on the stack, with a fresh
 * in-memory preference store for each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/prefs/prefs.h"
#include "game/flow/game_parameters.h"
#include "game/flow/ua_scenario.h"

namespace {

using engine::LogCapture;
using engine::LogType;
using StorageYard::GameParameters;
using StorageYard::ItemsSpawnData;
using StorageYard::UALevelData;
using StorageYard::UAScenario;
using StorageYard::UAStorageData;

class GameParametersTest : public ::testing::Test {
protected:
    GameParametersTest() { engine::Prefs::SetStore(std::make_shared<engine::MemoryPrefsStore>()); }
    ~GameParametersTest() override {
        engine::Assets::Clear();
        engine::Prefs::SetStore(nullptr);
    }
};

TEST_F(GameParametersTest, ANewAssetHasTheTuningDefaultsAndNoStoredEconomy) {
    GameParameters p;
    EXPECT_EQ(p.extraLuckyProbability.Value(), 0.0f);
    // The largest 32-bit int is what reads back while nothing is stored. Reading must not write
    // it, or the missing key could no longer mark the first purchase.
    EXPECT_EQ(p.lastStorageUnlockPrice.Value(), 2147483647);
    EXPECT_FALSE(engine::Prefs::HasKey("lastStorageUnlockPrice")) << "its absence marks the first purchase";
    EXPECT_FALSE(engine::Prefs::HasKey("extraLuckyProbability"));
    EXPECT_EQ(p.luckyProbabilityIncrease, 0.2f);
    EXPECT_EQ(p.unlockValueMultiplier, 1.1f);
    EXPECT_EQ(p.minValue, 100.0f);
    EXPECT_EQ(p.minValueRatio, 0.8f);
    EXPECT_EQ(p.maxValueRatio, 1.2f);
    EXPECT_EQ(p.luckyStorageValueMultiplier, 3.0f);
    EXPECT_FALSE(p.uaScenario);

    // Both economy values live in the preferences under their keys, so they outlive the asset.
    p.lastStorageUnlockPrice.SetValue(1100);
    p.extraLuckyProbability.SetValue(0.4f);
    // A second object reads what the first one stored, as both use the same keys. The values
    // belong to the player's preferences and not to one asset.
    GameParameters later;
    EXPECT_EQ(later.lastStorageUnlockPrice.Value(), 1100);
    EXPECT_EQ(later.extraLuckyProbability.Value(), 0.4f);
}

TEST_F(GameParametersTest, ParsingBuildsOneEntryPerItemCountAndRebuildsInFull) {
    GameParameters p;
    p.itemsSpawnData = {{3, 1, 1, 2}, {4, 1, 1, 2}, {5, 2, 2, 3}};
    EXPECT_TRUE(p.ParseItemsSpawnData());
    // The second parse would find all three keys taken and return false if the map were not
    // emptied first.
    EXPECT_TRUE(p.ParseItemsSpawnData());
    ASSERT_EQ(p.itemsSpawnDataByItemCount.size(), 3u);
    EXPECT_EQ(p.itemsSpawnDataByItemCount.at(5).chanceWeigh, 2.0f);
    EXPECT_EQ(p.itemsSpawnDataByItemCount.at(5).luckyEstimationClues, 3);

    p.itemsSpawnData.pop_back();
    // The map does not follow the array by itself; after each edit it is stale until the next
    // parse.
    p.ParseItemsSpawnData();
    EXPECT_EQ(p.itemsSpawnDataByItemCount.count(5), 0u) << "an entry gone from the array is gone from the map";

    p.itemsSpawnData.clear();
    p.ParseItemsSpawnData();
    EXPECT_TRUE(p.itemsSpawnDataByItemCount.empty());
}

TEST_F(GameParametersTest, RepeatedKeysAreReportedAsDuplicatesAndTheFirstEntryStays) {
    GameParameters p;
    p.SetName("Tuning");
    // Both entries have item count 3. The first stays, so the weight reads 1 and not 9.
    p.itemsSpawnData = {{3, 1, 1, 2}, {3, 9, 1, 2}};
    LogCapture log;
    EXPECT_FALSE(p.ParseItemsSpawnData());
    EXPECT_EQ(p.itemsSpawnDataByItemCount.at(3).chanceWeigh, 1.0f);
    ASSERT_EQ(log.Messages(LogType::Error).size(), 1u);
    EXPECT_NE(log.Messages(LogType::Error)[0].find("GameParameters \"Tuning\": item count 3"), std::string::npos)
        << log.Messages(LogType::Error)[0];

    UAScenario s;
    s.SetName("Script");
    // Level 2 comes twice, first with one storage and then with none. The map must keep the
    // one-storage version, and parsing must go on past the repeat to take in level 1, giving two
    // entries.
    s.levelsData = {UALevelData{2, {UAStorageData{true, {}}}}, UALevelData{2, {}}, UALevelData{1, {}}};
    EXPECT_FALSE(s.ParseStoragesData());
    ASSERT_EQ(s.storagesDataByLevel.size(), 2u);
    EXPECT_EQ(s.storagesDataByLevel.at(2).size(), 1u);
    // The capture still holds the item count error from above, so the scenario's message is the
    // last one.
    EXPECT_NE(log.Messages(LogType::Error).back().find("UAScenario \"Script\": level 2"), std::string::npos);
}

TEST_F(GameParametersTest, ScenarioLookupFindsOnlyScriptedLevels) {
    UAScenario s;
    s.levelsData = {UALevelData{1, {UAStorageData{true, {}}, UAStorageData{false, {}}}}, UALevelData{3, {}}};
    EXPECT_TRUE(s.ParseStoragesData());
    EXPECT_TRUE(s.ParseStoragesData()) << "parsing twice yields the same map";
    EXPECT_EQ(s.storagesDataByLevel.size(), 2u);
    ASSERT_NE(s.StoragesFor(1), nullptr);
    ASSERT_EQ(s.StoragesFor(1)->size(), 2u);
    EXPECT_TRUE((*s.StoragesFor(1))[0].isLucky);
    EXPECT_FALSE((*s.StoragesFor(1))[1].isLucky);
    // Level 3 is scripted with an empty list, so the lookup gives a pointer to an empty vector.
    // Null means the level has no script, and callers must keep the two apart.
    EXPECT_NE(s.StoragesFor(3), nullptr);
    EXPECT_EQ(s.StoragesFor(2), nullptr);
    EXPECT_EQ(s.StoragesFor(0), nullptr);
}

}  // namespace
