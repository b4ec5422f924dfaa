#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/component.h"
#include "game/trade/storage_item.h"

namespace StorageYard {

// A vertical stack of carried items, bottom first, each seated on the heights of those below. On
// the player it picks up items it touches and drops its top item on a free sales slot it touches;
// a buyer's stacker only receives the item it bought.
class ItemStacker : public engine::Component {
public:
    float itemPickUpJumpPower = 1.5f;
    float itemPickUpDuration = 0.5f;
    engine::LayerMask itemLayerMask;
    engine::LayerMask salesSlotLayerMask;
    std::vector<engine::Ref<StorageItem>> items;
    float stackHeight = 0.0f;  // local height of the next item's seat

    void PickUpItem(StorageItem* item);

    static void Reflect(engine::TypeBuilder<ItemStacker>& t) {
        t.Field("itemPickUpJumpPower", &ItemStacker::itemPickUpJumpPower)
            .Field("itemPickUpDuration", &ItemStacker::itemPickUpDuration)
            .Field("itemLayerMask", &ItemStacker::itemLayerMask)
            .Field("salesSlotLayerMask", &ItemStacker::salesSlotLayerMask);
    }

protected:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace StorageYard
