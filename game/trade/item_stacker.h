#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/component.h"
#include "game/trade/storage_item.h"
#include "toolkit/tessel/tessel.h"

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
    // A developer's button in the inspector: opens the estimation minigame on the item on top of
    // the stack, as the game's own entry does. Nothing happens with an empty stack.
    void EstimateTopItem();

    static void Reflect(engine::TypeBuilder<ItemStacker>& t) {
        using DrovaneTools::Tessel::Tessel;
        t.Field("itemPickUpJumpPower", &ItemStacker::itemPickUpJumpPower)
            .Field("itemPickUpDuration", &ItemStacker::itemPickUpDuration)
            .Attr(Tessel::Command(0.05f, 2.0f))
            .Field("itemLayerMask", &ItemStacker::itemLayerMask)
            .Field("salesSlotLayerMask", &ItemStacker::salesSlotLayerMask)
            .Method("EstimateTopItem", &ItemStacker::EstimateTopItem)
            .Attr(Tessel::Command("Opens the estimation minigame on the top item"));
    }

protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnReuse() override;
};

}  // namespace StorageYard
