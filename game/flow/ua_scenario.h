#pragma once

#include <map>
#include <vector>

#include "engine/data/asset.h"
#include "engine/data/reflection.h"
#include "game/flow/ua_level_data.h"

namespace StorageYard {

// Scripted rows for chosen level numbers; levels not listed are drawn at random.
class UAScenario : public engine::Asset {
public:
    std::vector<UALevelData> levelsData;
    std::map<int, std::vector<UAStorageData>> storagesDataByLevel;  // built by ParseStoragesData

    // Rebuilds storagesDataByLevel from levelsData. A repeated level is broken data: it is logged
    // as an error, the first entry stays and false is returned.
    bool ParseStoragesData();

    // The scripted storages of a level, or null when the level is not scripted.
    const std::vector<UAStorageData>* StoragesFor(int level) const;

    static void Reflect(engine::TypeBuilder<UAScenario>& t) {
        t.Field("levelsData", &UAScenario::levelsData);
    }
};

}  // namespace StorageYard
