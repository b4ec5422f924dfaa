/*
 * Keeps an item's price, its picked-up and sold flags, and its tint. OnCreate hides the signatures
 * and gathers the other renderers, which SetColor later tints. PickUp and OnSold set their flag
 * before raising events, so listeners see the new state.
 */
#include "game/trade/storage_item.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_ui.h"

namespace StorageYard {

void StorageItem::OnCreate() {
    for (const auto& signature : signatures)
        if (signature) signature->sceneObject()->SetActive(false);

    renderers_.clear();
    for (engine::MeshRenderer* renderer : sceneObject()->GetComponentsInChildren<engine::MeshRenderer>()) {
        // Signatures are matched by the renderer's own transform and left out, so SetColor does
        // not tint them.
        const bool isSignature = std::any_of(signatures.begin(), signatures.end(),
                                             [&](const auto& s) { return s.Get() == renderer->transform(); });
        if (isSignature) continue;
        // Own copies, so that tinting this item never tints another.
        renderer->materials();
        renderers_.emplace_back(renderer);
    }
    // Must follow the loop, since SetColor works on renderers_. A duration of 0 applies black at
    // once.
    SetColor(engine::Color::black, 0.0f);
}

void StorageItem::Init(int newPrice) {
    price = newPrice;
    engine::Log::Message(GetName() + " price set to " + std::to_string(newPrice), this);
}

void StorageItem::SetColor(engine::Color color, float duration) {
    for (const auto& renderer : renderers_) {
        if (!renderer) continue;
        for (engine::Material* material : renderer->materials()) {
            if (!material) continue;
            // A later tint replaces one still running.
            engine::Tweens::Kill(material);
            if (duration <= 0.0f)
                material->SetMainColor(color);
            else
                engine::DOColor(material, color, duration);
        }
    }
}

// Runs for each stacker that takes the item, so a sold item raises these events for the player and
// again for the buyer.
void StorageItem::PickUp() {
    pickedUp = true;
    onPickUp.Invoke();
    OnItemPickedUp.Invoke(this);
}

void StorageItem::OnSold() {
    sold = true;
    onSold.Invoke();
}

SY_REGISTER_TYPE(StorageItem);

}  // namespace StorageYard
