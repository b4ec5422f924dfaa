/*
 * Indexes the scripted rows by level and looks up the storages scripted for one.
 */
#include "game/flow/ua_scenario.h"

#include "engine/core/log.h"

namespace StorageYard {

bool UAScenario::ParseStoragesData() {
    storagesDataByLevel.clear();
    bool ok = true;
    for (const UALevelData& levelData : levelsData) {
        // For a repeated level emplace inserts nothing, so the first row stays.
        if (!storagesDataByLevel.emplace(levelData.level, levelData.storagesData).second) {
            engine::Log::Error("UAScenario \"" + GetName() + "\": level " + std::to_string(levelData.level) +
                               " is listed twice in levelsData (duplicate key); the first entry is used");
            ok = false;
        }
    }
    return ok;
}

// Needs ParseStoragesData first; the pointer reaches into the map and dangles once the next parse
// clears it.
const std::vector<UAStorageData>* UAScenario::StoragesFor(int level) const {
    auto it = storagesDataByLevel.find(level);
    return it == storagesDataByLevel.end() ? nullptr : &it->second;
}

}  // namespace StorageYard

SY_REGISTER_TYPE(StorageYard::UAScenario);
