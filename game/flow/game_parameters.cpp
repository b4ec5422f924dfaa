/*
 * Indexes the spawn list by item count and checks the stored unlock price, logging bad data and
 * returning false for it.
 */
#include "game/flow/game_parameters.h"

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace StorageYard {

bool GameParameters::ParseItemsSpawnData() {
    itemsSpawnDataByItemCount.clear();
    bool ok = true;
    for (const ItemsSpawnData& data : itemsSpawnData) {
        // emplace leaves an existing key alone: counts 3, 5, 3 give two entries and a false
        // result.
        if (!itemsSpawnDataByItemCount.emplace(data.itemCount, data).second) {
            engine::Log::Error("GameParameters \"" + GetName() + "\": item count " +
                               std::to_string(data.itemCount) +
                               " is listed twice in itemsSpawnData (duplicate key); the first entry is used");
            ok = false;
        }
    }
    return ok;
}

bool GameParameters::StoredLastUnlockPrice(int& price) {
    // Tested first because a missing key would read as the INT_MAX default, which passes the check
    // below as a real price.
    if (!engine::Prefs::HasKey(lastStorageUnlockPrice.key)) return false;
    price = lastStorageUnlockPrice.Value();
    if (price >= 0) return true;
    engine::Log::Warning("GameParameters \"" + GetName() + "\": the stored " + lastStorageUnlockPrice.key + " " +
                         std::to_string(price) +
                         " is negative; repaired: removed, so the next storage is priced as a first purchase");
    // price still holds the negative number here, so callers must go by the return value.
    engine::Prefs::DeleteKey(lastStorageUnlockPrice.key);
    return false;
}

}  // namespace StorageYard

SY_REGISTER_TYPE(StorageYard::GameParameters);
