#pragma once

#include "engine/data/reflection.h"

namespace StorageYard {

// One possible item count of a storage, with its draw weight.
struct ItemsSpawnData {
    int itemCount = 0;
    float chanceWeigh = 0;
    // Carried as data for the estimation minigame; nothing reads them yet.
    int commonEstimationClues = 1;
    int luckyEstimationClues = 2;

    static void Reflect(engine::TypeBuilder<ItemsSpawnData>& t) {
        t.Field("itemCount", &ItemsSpawnData::itemCount)
            .Attr(engine::AtLeast(1))
            .Field("chanceWeigh", &ItemsSpawnData::chanceWeigh)
            .Attr(engine::AtLeast(0))
            .Field("commonEstimationClues", &ItemsSpawnData::commonEstimationClues)
            .Attr(engine::AtLeast(0))
            .Field("luckyEstimationClues", &ItemsSpawnData::luckyEstimationClues)
            .Attr(engine::AtLeast(0));
    }
};

}  // namespace StorageYard
