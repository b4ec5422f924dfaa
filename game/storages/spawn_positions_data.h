#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/scene/transform.h"

namespace StorageYard {

// Where the items of a storage stand when it holds `itemCount` of them.
struct SpawnPositionsData {
    int itemCount = 0;
    std::vector<engine::Ref<engine::Transform>> spawnPoints;  // at least itemCount long

    static void Reflect(engine::TypeBuilder<SpawnPositionsData>& t) {
        t.Field("itemCount", &SpawnPositionsData::itemCount)
            .Attr(engine::AtLeast(1))
            .Field("spawnPoints", &SpawnPositionsData::spawnPoints)
            .Attr(engine::Required());
    }
};

}  // namespace StorageYard
