/*
 * Builds the objects that trade tests pick up: a box view and a trigger sphere on the item layer,
 * carrying a height and a price.
 */
#include "trade_world.h"

#include "engine/physics/sphere_collider.h"

namespace trade_test {

void AddTrigger(engine::SceneObject* object, float radius) {
    auto* trigger = object->AddComponent<engine::SphereCollider>();
    trigger->isTrigger = true;
    trigger->radius = radius;
}

StorageYard::StorageItem* TradeWorld::AddItem(const std::string& name, engine::Vector3 at, float height,
                                              int price) {
    // Holds creation back until the function returns, by which time the height and price are set.
    engine::World::ConstructionScope scope(*world);
    engine::SceneObject* o = world->CreateObject(name);
    o->SetLayer(kItemLayer);
    o->transform()->SetPosition(at);
    AddBoxView(o, {0.5f, height, 0.5f}, &itemMaterial);
    AddTrigger(o, 0.3f);
    auto* item = o->AddComponent<StorageYard::StorageItem>();
    item->height = height;
    item->price = price;
    return item;
}

}  // namespace trade_test
