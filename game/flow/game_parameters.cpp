/*
 * Builds the lookup from item count to spawn data and registers the asset type.
 */
#include "game/flow/game_parameters.h"

#include "engine/core/log.h"

namespace StorageYard {

bool GameParameters::ParseItemsSpawnData() {
    itemsSpawnDataByItemCount.clear();
    bool ok = true;
    for (const ItemsSpawnData& data : itemsSpawnData) {
        // An existing key is left alone: counts 3, 5, 3 keep the first 3, and the loop goes on to
        // log further repeats.
        if (!itemsSpawnDataByItemCount.emplace(data.itemCount, data).second) {
            engine::Log::Error("GameParameters \"" + GetName() + "\": item count " +
                               std::to_string(data.itemCount) +
                               " is listed twice in itemsSpawnData (duplicate key); the first entry is used");
            ok = false;
        }
    }
    return ok;
}

}  // namespace StorageYard

SY_REGISTER_TYPE(StorageYard::GameParameters);
