#pragma once

#include <functional>

#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/math/vector3.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/scene/component.h"
#include "game/trade/item_stacker.h"
#include "game/trade/storage_item.h"

namespace StorageYard {

// A character that walks up to a sales slot on the navigation mesh, takes the item there and walks
// away again.
class ItemBuyer : public engine::Component {
public:
    engine::Ref<ItemStacker> itemStacker;  // where the bought item is carried
    std::function<void()> destinationReachedCallback;

    // The agent on this object, looked up on first use.
    engine::NavMeshAgent* Agent();
    // Replaces any earlier callback; it runs once the buyer stands exactly on the destination.
    void MoveTo(engine::Vector3 position, std::function<void()> callback);
    void PickUpItem(StorageItem* item);

    static void Reflect(engine::TypeBuilder<ItemBuyer>& t) {
        t.Field("itemStacker", &ItemBuyer::itemStacker);
    }

protected:
    void Update() override;
    void OnReuse() override;

private:
    engine::Ref<engine::NavMeshAgent> agent_;
};

}  // namespace StorageYard
