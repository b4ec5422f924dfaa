/*
 * Sends a buyer along the navigation mesh and polls for its arrival. MoveTo stores one callback
 * and sets the agent's destination; while a callback is pending, Update compares the buyer's
 * position with that destination. OnReuse drops a callback left from the previous use.
 */
#include "game/trade/item_buyer.h"

#include <utility>

#include "engine/scene/transform.h"

namespace StorageYard {

namespace {
// Squared units: about 0.00001 units of distance. A buyer 0.001 away gives 1e-6 and keeps waiting.
constexpr float kArrivedSquared = 9.9999994e-11f;
}

engine::NavMeshAgent* ItemBuyer::Agent() {
    if (!agent_) agent_ = GetComponent<engine::NavMeshAgent>();
    return agent_.Get();
}

void ItemBuyer::MoveTo(engine::Vector3 position, std::function<void()> callback) {
    destinationReachedCallback = std::move(callback);
    if (engine::NavMeshAgent* agent = Agent()) agent->SetDestination(position);
}

void ItemBuyer::PickUpItem(StorageItem* item) {
    if (itemStacker) itemStacker->PickUpItem(item);
}

void ItemBuyer::Update() {
    if (!destinationReachedCallback) return;
    engine::NavMeshAgent* agent = Agent();
    if (!agent) return;
    const engine::Vector3 offset = transform()->position() - agent->destination();
    if (offset.sqrMagnitude() >= kArrivedSquared) return;
    // Cleared after the call: a callback that moves the buyer on loses its new callback.
    auto callback = destinationReachedCallback;
    callback();
    destinationReachedCallback = nullptr;
}

void ItemBuyer::OnReuse() {
    destinationReachedCallback = nullptr;
}

SY_REGISTER_TYPE(ItemBuyer);

}  // namespace StorageYard
