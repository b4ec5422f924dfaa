#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/data/reflection.h"
#include "engine/data/scene_event.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "engine/scene/world_local.h"

namespace engine {
class MeshRenderer;
}

namespace StorageYard {

// One item of a storage: it waits in its storage until the player picks it up, is carried, sold on
// a sales slot and leaves with its buyer. It carries its price and can be tinted.
//
// It gathers its renderers at creation, so components that build an item's model in their
// creation handler must run before it: it runs late on purpose.
class StorageItem : public engine::Component {
public:
    static constexpr int kExecutionOrder = 100;

    std::vector<engine::Ref<engine::Transform>> signatures;  // marks on the item, hidden at creation
    float height = 1.0f;                                     // what the item adds to a stack
    bool pickedUp = false;                                   // never goes back to false
    bool sold = false;                                       // set as a buyer buys it
    int price = 0;  // whole credits: a storage's item prices add up to its value exactly
    engine::SceneEvent onPickUp;  // at every pick-up
    engine::SceneEvent onSold;    // when a buyer buys it

    // Any item, at every pick-up.
    static inline engine::WorldLocal<engine::Event<StorageItem*>> OnItemPickedUp;

    void Init(int price);
    // Tweens the main colour of the item's own materials; 0 seconds applies it at once.
    void SetColor(engine::Color color, float duration);
    void PickUp();
    void OnSold();

    // The item's own renderers (their materials are private copies), signatures left out.
    const std::vector<engine::Ref<engine::MeshRenderer>>& renderers() const { return renderers_; }

    static void Reflect(engine::TypeBuilder<StorageItem>& t) {
        t.Field("signatures", &StorageItem::signatures)
            .Field("height", &StorageItem::height)
            .Field("pickedUp", &StorageItem::pickedUp)
            .Field("price", &StorageItem::price)
            .Field("onPickUp", &StorageItem::onPickUp)
            .Field("onSold", &StorageItem::onSold)
            .Method("PickUp", &StorageItem::PickUp)
            .Method("OnSold", &StorageItem::OnSold);
    }

protected:
    void OnCreate() override;

private:
    std::vector<engine::Ref<engine::MeshRenderer>> renderers_;
};

}  // namespace StorageYard
