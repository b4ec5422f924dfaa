#pragma once

#include <vector>

#include "engine/data/reflection.h"
#include "game/flow/ua_storage_data.h"

namespace StorageYard {

// One scripted row: one entry per storage point, in the order of the storage manager's points.
struct UALevelData {
    int level = 0;  // as counted by GameController::level, from 1
    std::vector<UAStorageData> storagesData;

    static void Reflect(engine::TypeBuilder<UALevelData>& t) {
        t.Field("level", &UALevelData::level).Field("storagesData", &UALevelData::storagesData);
    }
};

}  // namespace StorageYard
