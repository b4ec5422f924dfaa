#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "game/flow/item_data.h"

namespace StorageYard {

// The scripted content of one storage point: exactly these items, in spawn-point order.
struct UAStorageData {
    bool isLucky = false;
    std::vector<engine::Ref<ItemData>> items;

    static void Reflect(engine::TypeBuilder<UAStorageData>& t) {
        t.Field("isLucky", &UAStorageData::isLucky).Field("items", &UAStorageData::items).Attr(engine::NotEmpty()).Attr(engine::Required());
    }
};

}  // namespace StorageYard
