#pragma once

#include <climits>
#include <map>
#include <vector>

#include "engine/core/ref.h"
#include "engine/data/asset.h"
#include "engine/data/reflection.h"
#include "game/flow/item_data.h"
#include "game/flow/items_spawn_data.h"
#include "game/flow/ua_scenario.h"
#include "toolkit/prefs_property/prefs_properties.h"

namespace StorageYard {

// The economy's tuning: how storages are priced and valued, the item catalogue, how many items a
// storage holds, and the optional scripted rows. The two preference properties carry the economy
// from one row to the next and across runs.
class GameParameters : public engine::Asset {
public:
    DrovaneTools::PrefsProperty::Float extraLuckyProbability{"extraLuckyProbability", 0.0f};
    float luckyProbabilityIncrease = 0.2f;
    float unlockValueMultiplier = 1.1f;
    // Whether its key exists at all tells a first purchase from later ones.
    DrovaneTools::PrefsProperty::Int lastStorageUnlockPrice{"lastStorageUnlockPrice", INT_MAX};
    float minValue = 100;
    float minValueRatio = 0.8f;
    float maxValueRatio = 1.2f;
    float luckyStorageValueMultiplier = 3;
    std::vector<engine::Ref<ItemData>> itemsData;
    std::vector<ItemsSpawnData> itemsSpawnData;
    engine::Ref<UAScenario> uaScenario;
    std::map<int, ItemsSpawnData> itemsSpawnDataByItemCount;  // built by ParseItemsSpawnData

    // Rebuilds itemsSpawnDataByItemCount from itemsSpawnData. A repeated item count is broken data:
    // it is logged as an error, the first entry stays and false is returned.
    bool ParseItemsSpawnData();
    // The last unlock price paid, when one is stored. A negative one (no price is) is repaired with
    // a warning: removed, so that the next row is priced as a first purchase.
    bool StoredLastUnlockPrice(int& price);

    static void Reflect(engine::TypeBuilder<GameParameters>& t) {
        t.Field("luckyProbabilityIncrease", &GameParameters::luckyProbabilityIncrease)
            .Attr(engine::InRange(0, 1))
            .Field("unlockValueMultiplier", &GameParameters::unlockValueMultiplier)
            .Attr(engine::Above(0))
            .Field("minValue", &GameParameters::minValue)
            .Attr(engine::Above(0))
            .Field("minValueRatio", &GameParameters::minValueRatio)
            .Attr(engine::Above(0))
            .Field("maxValueRatio", &GameParameters::maxValueRatio)
            .Attr(engine::Above(0))
            .Field("luckyStorageValueMultiplier", &GameParameters::luckyStorageValueMultiplier)
            .Attr(engine::Above(0))
            .Field("itemsData", &GameParameters::itemsData)
            .Attr(engine::NotEmpty())
            .Attr(engine::Required())
            .Field("itemsSpawnData", &GameParameters::itemsSpawnData)
            .Attr(engine::NotEmpty())
            .Field("uaScenario", &GameParameters::uaScenario);
    }
};

}  // namespace StorageYard
