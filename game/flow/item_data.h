#pragma once

#include "engine/core/ref.h"
#include "engine/data/asset.h"
#include "engine/data/object_template.h"
#include "engine/data/reflection.h"

namespace StorageYard {

// One kind of item in the catalogue. Only the ratio of prices among the items drawn into one storage
// matters: the storage scales them so that they add up to its value.
class ItemData : public engine::Asset {
public:
    float price = 0;
    engine::Ref<engine::ObjectTemplate> itemTemplate;  // a template whose root has a StorageItem

    static void Reflect(engine::TypeBuilder<ItemData>& t) {
        t.Field("price", &ItemData::price)
            .Attr(engine::Above(0))
            .Field("itemTemplate", &ItemData::itemTemplate)
            .Attr(engine::Required())
            .Attr(engine::RootComponent("StorageYard.StorageItem"));
    }
};

}  // namespace StorageYard
