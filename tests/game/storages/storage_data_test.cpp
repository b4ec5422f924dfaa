/*
 * Checks the shipped tuning, scenario and templates against each other, so that a data edit cannot
 * ask for a row or an item count the scene has no place for. It gathers the item counts from the
 * tuning and the scripted levels into one set, then looks for a matching spawn set in a storage
 * for each.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/flow/ua_scenario.h"
#include "game/storages/storage_manager.h"
#include "storage_world.h"

namespace {

using StorageYard::Storage;
using StorageYard::StorageManager;

class StorageDataTest : public sy_test::StorageWorldTest {};

// Every item count the shipped tuning can draw or script has a spawn set in the storage template
// and an entry in the tuning; every scripted row fills the shipped row of points.
TEST_F(StorageDataTest, TheShippedTuningOnlyAsksForRowsAndCountsTheTemplatesCanHold) {
    auto* shipped = engine::Assets::Load<StorageYard::GameParameters>("GameParameters");
    ASSERT_NE(shipped, nullptr);
    shipped->ParseItemsSpawnData();
    Storage* storage = MakeStorage();
    ASSERT_NE(storage, nullptr);
    auto* row = engine::Assets::LoadTemplate("storages/StorageRow")
                    ->Instantiate<StorageManager>({0, 0, 0}, engine::Quaternion::identity);
    ASSERT_NE(row, nullptr);
    const size_t points = row->storagePoints.size();
    EXPECT_EQ(points, 3u);
    // Each point needs its own effect at each of the three bounces, so no pool may be smaller than
    // the row.
    EXPECT_GE(row->bigPoofFXs.size(), points);
    EXPECT_GE(row->mediumPoofFXs.size(), points);
    EXPECT_GE(row->smallPoofFXs.size(), points);

    std::set<int> counts;
    for (const auto& entry : shipped->itemsSpawnData) counts.insert(entry.itemCount);
    ASSERT_TRUE(shipped->uaScenario);
    shipped->uaScenario->ParseStoragesData();
    for (const auto& level : shipped->uaScenario->levelsData) {
        SCOPED_TRACE(level.level);
        // Spare entries are allowed, but with fewer than points some storage would have no script.
        EXPECT_GE(level.storagesData.size(), points);
        for (const auto& data : level.storagesData) {
            const int n = static_cast<int>(data.items.size());
            EXPECT_EQ(shipped->itemsSpawnDataByItemCount.count(n), 1u) << n << " scripted items";
            counts.insert(n);
            for (const auto& kind : data.items) EXPECT_TRUE(kind && kind->itemTemplate);
        }
    }
    // A count of 4, for example, needs a set whose itemCount is exactly 4 and which has at least
    // four points, none of them empty. A larger set does not stand in for a missing one.
    for (int n : counts) {
        SCOPED_TRACE(n);
        bool found = false;
        for (const auto& set : storage->spawnPositions) {
            if (set.itemCount != n) continue;
            found = true;
            ASSERT_GE(set.spawnPoints.size(), size_t(n));
            for (const auto& p : set.spawnPoints) EXPECT_TRUE(p);
        }
        EXPECT_TRUE(found) << "no spawn set for " << n << " items";
    }
}

}  // namespace
